/*
 * Keeps one process-wide Product; Set assigns over it, so references from Current() see the
 * change.
 */
#include "engine/core/Product.hpp"

namespace engine {
namespace {

Product& Stored() {
    static Product product;
    return product;
}

}  // namespace

const Product& Product::Current() {
    return Stored();
}

void Product::Set(Product product) {
    Stored() = std::move(product);
}

}  // namespace engine
