#pragma once
#include "engine/core/Fields.h"

#include <memory>
#include <string>

namespace engine {

// A component's hold on an ad object: owned (a banner or interstitial it created) or borrowed (the
// network's rewarded video). Reflects as whether it holds one, whether that is loaded and its ad
// unit, for --watch and the inspector. A copied component starts without an ad.
template <class T> class AdHandle {
public:
    AdHandle() = default;
    AdHandle(const AdHandle&) {}
    AdHandle& operator=(const AdHandle&) = delete;

    T* get() const { return ad_; }
    T* operator->() const { return ad_; }
    explicit operator bool() const { return ad_ != nullptr; }

    void own(std::unique_ptr<T> ad) {
        owned_ = std::move(ad);
        ad_ = owned_.get();
    }
    void borrow(T& ad) {
        owned_.reset();
        ad_ = &ad;
    }
    void reset() {
        owned_.reset();
        ad_ = nullptr;
    }

    void reflect(Fields& f) {
        present_ = ad_ != nullptr;
        loaded_ = ad_ && ad_->isLoaded();
        adUnitId_ = ad_ ? ad_->adUnitId() : std::string{};
        f("present", present_, Access::Private);
        f("loaded", loaded_, Access::Private);
        f("adUnitId", adUnitId_, Access::Private);
    }

private:
    T* ad_ = nullptr;
    std::unique_ptr<T> owned_;
    bool present_ = false;
    bool loaded_ = false;
    std::string adUnitId_;
};

} // namespace engine
