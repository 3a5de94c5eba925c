// The store catalogue is downloaded from a static host.
#include <cstddef>
#include <cstdint>
#include <string>

#include "economy/store/BackOfficeIAPItem.hpp"

// Parses the input as a store catalogue and traps on a refusal without error text. Items of an
// accepted catalogue are also asked for their discount in one fixed culture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto items =
        quillrun::BackOfficeIAPItem::ParseCatalogue(std::string(reinterpret_cast<const char*>(data), size));
    if (!items.Ok() && items.Error().empty())
        __builtin_trap();
    if (items.Ok()) {
        for (const auto& item : items.Value())
            (void)item.GetLocalizedDiscount("fr-FR");
    }
    return 0;
}
