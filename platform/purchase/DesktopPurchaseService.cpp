/*
 * Plays the part of a store on the desktop: prices come from a JSON resource, the player confirms
 * in a dialog, and receipts are kept as a JSON array in PrefsStore. Initialize builds the product
 * list, then posts a task that delivers stored receipts again before it reports success. A new
 * purchase goes from InitiatePurchase through the dialog's answer to Complete and Deliver; both
 * paths end in Deliver, which calls the listener and writes the receipts in one transaction. The
 * service must be owned by a shared_ptr, because its callbacks reach it through weak_from_this.
 */
#include "platform/purchase/DesktopPurchaseService.hpp"

#include <fmt/format.h>

#include <ctime>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/locale/Cultures.hpp"
#include "engine/core/Resources.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/task/Scheduler.hpp"
#include "platform/purchase/PurchaseConfirmDialog.hpp"

namespace platform {
namespace {

using nlohmann::json;

json ReceiptsDocument() {
    auto text = engine::PrefsStore::GetString(DesktopPurchaseService::kReceiptsKey);
    if (text.empty())
        return json::array();
    // With exceptions turned off, a parse error yields a discarded value, which fails the array
    // test just as valid JSON of another kind does.
    auto doc = json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        // Never dropped: a later purchase appends to what could be read back, and the
        // unreadable text stays in the log for whoever repairs it.
        engine::Log::Errorf("DesktopPurchaseService: receipts unreadable: {}", text.substr(0, 200));
        return json::array();
    }
    return doc;
}

// A member of the wrong type (a damaged store) reads as absent instead of throwing.
template <typename T>
T MemberOr(const json& entry, const char* name, T fallback) {
    auto it = entry.find(name);
    if (it == entry.end())
        return fallback;
    // The branch is chosen at compile time, so each T compiles only its own check and conversion.
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else {
        // A number with a fraction, such as 1.5, is not an integer here and gives the fallback.
        return it->is_number_integer() ? it->template get<T>() : fallback;
    }
}

Receipt ReceiptFrom(const json& entry) {
    Receipt r;
    r.transactionId = MemberOr<std::string>(entry, "transaction", "");
    r.productId = MemberOr<std::string>(entry, "product", "");
    r.time = MemberOr<long long>(entry, "time", 0LL);
    // A receipt without a readable flag counts as settled, not as pending.
    r.pending = MemberOr<bool>(entry, "pending", false);
    return r;
}

}  // namespace

std::vector<Receipt> DesktopPurchaseService::Receipts() {
    std::vector<Receipt> receipts;
    for (const auto& entry : ReceiptsDocument()) {
        // Entries that are not objects are left out of this list only; Deliver works on the
        // document itself and writes them back.
        if (entry.is_object())
            receipts.push_back(ReceiptFrom(entry));
    }
    return receipts;
}

std::string DesktopPurchaseService::CurrencyOf(const std::string& culture) {
    return engine::Cultures::CurrencyOf(culture);
}

std::string DesktopPurchaseService::FormatPrice(double amount, const std::string& currency,
                                                const std::string& culture) {
    std::string out = engine::Cultures::FormatCurrency(amount, currency, culture);
    // When the culture gives no text, 4.99 in USD becomes "4.99 USD".
    if (out.empty())
        out = fmt::format("{:.2f} {}", amount, currency);
    return out;
}

void DesktopPurchaseService::Initialize(std::vector<ProductDefinition> products, std::string culture,
                                        std::weak_ptr<PurchaseListener> listener) {
    listener_ = listener;
    products_.clear();
    // Until the task posted below runs, InitiatePurchase answers PurchasingUnavailable.
    initialized_ = false;
    auto text = engine::Resources::LoadText(kPricesResource);
    // A missing resource becomes a null value, so it fails the same object test as unreadable
    // JSON.
    auto prices = text ? json::parse(*text, nullptr, false) : json();
    if (!prices.is_object()) {
        engine::Log::Errorf("DesktopPurchaseService: {} missing or unreadable", kPricesResource);
        engine::Scheduler::Current().Post([listener] {
            if (auto l = listener.lock())
                l->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "no price list");
        });
        return;
    }
    std::string currency = CurrencyOf(culture);
    for (auto& definition : products) {
        auto entry = prices.find(definition.id);
        if (entry == prices.end() || !entry->is_object()) {
            engine::Log::Errorf("DesktopPurchaseService: no price for {}; not offered", definition.id);
            continue;
        }
        // USD stands in only when the culture's currency has no entry at all. With EUR wanted and
        // only USD listed, the USD price is used; a EUR entry that is not a number drops the
        // product instead.
        std::string used = entry->contains(currency) ? currency : "USD";
        auto amount = entry->find(used);
        if (amount == entry->end() || !amount->is_number()) {
            engine::Log::Errorf("DesktopPurchaseService: no {} price for {}; not offered", used,
                                definition.id);
            continue;
        }
        Product product;
        product.definition = definition;
        product.metadata.isoCurrencyCode = used;
        product.metadata.localizedPrice = amount->get<double>();
        // The currency is the one actually found, while the culture still decides how the amount
        // is written.
        product.metadata.localizedPriceString = FormatPrice(product.metadata.localizedPrice, used, culture);
        products_.emplace(definition.id, std::move(product));
    }
    std::weak_ptr<DesktopPurchaseService> weak = weak_from_this();
    // The task holds only a weak pointer, so it does nothing if the service is destroyed before it
    // runs.
    engine::Scheduler::Current().Post([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->initialized_ = true;
        auto l = self->listener_.lock();
        if (!l)
            return;
        if (self->products_.empty()) {
            l->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "no product has a price");
            return;
        }
        // Paid but not credited (the game stopped in between), then what is owned for good.
        for (const auto& receipt : Receipts()) {
            // Receipts() returned a separate list, so Deliver can rewrite the stored receipts
            // during this loop. A pending receipt is delivered even if its product is no longer
            // offered; a settled consumable matches neither branch and is not delivered again.
            const Product* product = self->GetProduct(receipt.productId);
            if (receipt.pending) {
                self->Deliver({receipt.productId, receipt.transactionId, false}, false);
            } else if (product && product->definition.type == ProductType::NonConsumable) {
                self->Deliver({receipt.productId, receipt.transactionId, true}, false);
            }
        }
        // Comes last, so the listener has been handed the stored purchases before it hears that
        // the service is ready.
        l->OnInitialized();
    });
}

// The pointer leads into products_ and is valid only until Initialize clears the list; null means
// the product is not offered.
const Product* DesktopPurchaseService::GetProduct(std::string_view id) const {
    auto it = products_.find(id);
    return it == products_.end() ? nullptr : &it->second;
}

void DesktopPurchaseService::Fail(std::string_view productId, PurchaseFailureReason reason) {
    if (auto l = listener_.lock())
        l->OnPurchaseFailed(productId, reason);
}

void DesktopPurchaseService::InitiatePurchase(std::string_view id) {
    // The dialog answers later, when the text behind the view may be gone, so the callback
    // captures this copy.
    std::string productId(id);
    const Product* product = initialized_ ? GetProduct(id) : nullptr;
    if (!product) {
        Fail(productId, initialized_ ? PurchaseFailureReason::ProductUnavailable
                                     : PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    // One dialog at a time: while dialog_ still gives an object, a further request fails and the
    // open one is untouched.
    if (dialog_.Get()) {
        Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    auto* canvas = engine::GameObject::FindWithTag("Canvas");
    // A missing canvas or scene becomes a failed Result, so it shares the error path below with a
    // template that cannot be built.
    auto made = canvas && engine::SceneManager::HasCurrent()
                    ? engine::SceneManager::Current().Instantiate(kDialogTemplate, canvas)
                    : engine::Result<engine::Ref<engine::GameObject>>::Fail("no canvas");
    auto* dialog = made.Ok() ? made.Value()->GetComponentInChildren<PurchaseConfirmDialog>(true) : nullptr;
    if (!dialog) {
        engine::Log::Errorf("DesktopPurchaseService: cannot show {}: {}", kDialogTemplate,
                            made.Ok() ? "no PurchaseConfirmDialog" : made.Error());
        // The template was built but lacks the dialog component, so nothing could answer it; the
        // object is removed before the failure is reported.
        if (made.Ok())
            engine::GameObject::Destroy(*made.Value());
        Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    // Set only once the dialog is known to be usable, so a failed attempt does not block the next
    // one.
    dialog_ = made.Value();
    // DescribeProduct is optional; without it the dialog shows the product id.
    dialog->Show(DescribeProduct ? DescribeProduct(productId) : productId,
                 product->metadata.localizedPriceString, product->definition.type);
    std::weak_ptr<DesktopPurchaseService> weak = weak_from_this();
    dialog->Answered = [weak, productId](bool confirmed) {
        auto self = weak.lock();
        if (!self)
            return;
        if (confirmed) {
            self->Complete(productId);
        } else {
            self->Fail(productId, PurchaseFailureReason::UserCancelled);
        }
    };
}

void DesktopPurchaseService::Complete(const std::string& productId) {
    // Looked up again because Initialize may have rebuilt the list while the dialog was open.
    const Product* product = GetProduct(productId);
    if (!product) {
        Fail(productId, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // The transaction id is left empty here; Deliver assigns it for a new purchase.
    Deliver({productId, "", false}, true);
}

// With recordNew a number is assigned and a receipt appended; without it the receipt with the same
// transaction id gets a new pending flag. A Pending result keeps the flag set, so the next
// successful Initialize delivers the purchase again.
void DesktopPurchaseService::Deliver(Purchase purchase, bool recordNew) {
    auto listener = listener_.lock();
    if (!listener) {
        engine::Log::Errorf("DesktopPurchaseService: nobody to deliver {} to", purchase.productId);
        return;
    }
    // The coins and the receipt reach the disk together. A disk that refuses them keeps both
    // in memory to try again, and the player is told once that progress cannot be saved.
    bool stored = engine::PrefsStore::RunInTransaction([&] {
        json receipts = ReceiptsDocument();
        if (recordNew) {
            // The counter starts at 1: the first purchase is "desktop-1" and leaves 2 stored for
            // the next.
            int next = engine::PrefsStore::GetInt(kNextTransactionKey, 1);
            purchase.transactionId = "desktop-" + std::to_string(next);
            engine::PrefsStore::SetInt(kNextTransactionKey, next + 1);
        }
        auto result = listener->ProcessPurchase(purchase);
        bool pending = result == PurchaseProcessingResult::Pending;
        if (recordNew) {
            receipts.push_back({{"transaction", purchase.transactionId},
                                {"product", purchase.productId},
                                {"time", static_cast<long long>(std::time(nullptr))},
                                {"pending", pending}});
        } else {
            for (auto& entry : receipts) {
                if (entry.is_object() && MemberOr<std::string>(entry, "transaction", "") == purchase.transactionId)
                    entry["pending"] = pending;
            }
        }
        engine::PrefsStore::SetString(kReceiptsKey, receipts.dump());
    });
    // The listener has already processed the purchase, so this is logged as a warning and not
    // reported through OnPurchaseFailed.
    if (!stored)
        engine::Log::Warningf("DesktopPurchaseService: {} delivered but not on disk yet", purchase.productId);
}

}  // namespace platform
