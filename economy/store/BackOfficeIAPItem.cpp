/*
 * Turns the text of a store catalogue into product entries and picks the discount text that fits a
 * culture. ParseCatalogue checks the size and the JSON shape, then fills one entry at a time
 * through Read, which finds its key through Member and converts the value by the type of the
 * target. Errors travel as strings, empty meaning none, and the first one fails the whole
 * catalogue, so a caller gets the full list or a message.
 */
#include "economy/store/BackOfficeIAPItem.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace quillrun {
namespace {

using nlohmann::json;

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Only the key is lowered, so `name` must come in lower case or nothing matches. nlohmann's
// default object keeps its keys sorted by byte, so with both "Coin_Count" and "coin_count" present
// the capitalised one is found first.
const json* Member(const json& object, const std::string& name) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (Lower(it.key()) == name)
            return &it.value();
    }
    return nullptr;
}

// Missing or null members give the type's default; a member of the wrong type is an error.
template <typename T>
std::string Read(const json& object, const std::string& name, T& out) {
    const json* v = Member(object, name);
    if (!v || v->is_null())
        return {};
    if constexpr (std::is_same_v<T, int>) {
        // A number written with a fraction, such as 100.0, is parsed as floating point and refused
        // here.
        if (!v->is_number_integer())
            return name + " is not an integer";
        out = v->get<int>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v->is_boolean())
            return name + " is not true or false";
        out = v->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v->is_string())
            return name + " is not a text";
        out = v->get<std::string>();
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (!v->is_string())
            return name + " is not a text";
        out = v->get<std::string>();
    } else {
        if (!v->is_object())
            return name + " is not an object";
        // Filled aside and moved into `out` only when every value is a text, so an error leaves
        // `out` as it was. The inner keys keep their case, unlike member names.
        std::map<std::string, std::string> texts;
        for (auto it = v->begin(); it != v->end(); ++it) {
            if (!it.value().is_string())
                return name + "." + it.key() + " is not a text";
            texts[it.key()] = it.value().get<std::string>();
        }
        out = std::move(texts);
    }
    return {};
}

}  // namespace

BackOfficeIAPItem::BackOfficeIAPItem(int coin_count, bool consumable, std::optional<std::string> image_name,
                                     std::optional<std::string> price_usd, bool remove_ads,
                                     std::string sku_android,
                                     std::optional<std::map<std::string, std::string>> details_label)
    : coin_count(coin_count),
      consumable(consumable),
      image_name(std::move(image_name)),
      price_usd(std::move(price_usd)),
      remove_ads(remove_ads),
      sku_android(std::move(sku_android)),
      details_label(std::move(details_label)) {}

BackOfficeIAPItem BackOfficeIAPItem::RemoveAdsItem() {
    return BackOfficeIAPItem(0, false, std::nullopt, std::nullopt, true, kRemoveAdsId, std::nullopt);
}

std::optional<std::string> BackOfficeIAPItem::GetLocalizedDiscount(const std::string& isoLanguageCode) const {
    if (!details_label)
        return std::nullopt;
    if (auto it = details_label->find(isoLanguageCode); it != details_label->end())
        return it->second;
    // Cuts at the first dash: "fr-FR" falls back to "fr", and "zh-Hant-TW" goes straight to "zh"
    // without trying "zh-Hant".
    auto dash = isoLanguageCode.find('-');
    if (dash != std::string::npos) {
        if (auto it = details_label->find(isoLanguageCode.substr(0, dash)); it != details_label->end())
            return it->second;
    }
    return std::nullopt;
}

engine::Result<std::vector<BackOfficeIAPItem>> BackOfficeIAPItem::ParseCatalogue(const std::string& text) {
    if (text.size() > kMaxCatalogueBytes)
        return engine::Result<std::vector<BackOfficeIAPItem>>::Fail(
            fmt::format("Store: the catalogue is {} bytes, more than the {} it may hold", text.size(),
                        kMaxCatalogueBytes));
    // With exceptions turned off, malformed text yields a discarded value, which is not an array
    // and so ends in the same error below.
    auto doc = json::parse(text, nullptr, false);
    if (!doc.is_array())
        return engine::Result<std::vector<BackOfficeIAPItem>>::Fail(
            "Store: the catalogue is not a JSON array");
    std::vector<BackOfficeIAPItem> items;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        if (!entry.is_object())
            return engine::Result<std::vector<BackOfficeIAPItem>>::Fail("Store: entry " + std::to_string(i) +
                                                                        " is not an object");
        BackOfficeIAPItem item;
        std::string error;
        // Every Read runs, in the order listed, before the loop looks at a result; the loop then
        // keeps the first error.
        for (auto e :
             {Read(entry, "coin_count", item.coin_count), Read(entry, "consumable", item.consumable),
              Read(entry, "image_name", item.image_name), Read(entry, "price_usd", item.price_usd),
              Read(entry, "remove_ads", item.remove_ads), Read(entry, "sku_android", item.sku_android),
              Read(entry, "details_label", item.details_label)}) {
            if (error.empty())
                error = e;
        }
        // Read accepts an absent or null member, so the one required member is checked here; an
        // empty text counts as missing too.
        if (error.empty() && item.sku_android.empty())
            error = "sku_android is missing";
        if (error.empty() && item.coin_count < 0)
            error = "coin_count is negative";
        if (!error.empty())
            return engine::Result<std::vector<BackOfficeIAPItem>>::Fail("Store: entry " + std::to_string(i) +
                                                                        ": " + error);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace quillrun
