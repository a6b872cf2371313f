#pragma once
#include "engine/ads/AdTypes.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A calendar date (a viewer's birthday).
struct AdDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const AdDate&) const = default;
};

// What a load asks the display-ads network for: targeting hints the caller sets, built up by chaining.
// The local network keeps the request with the ad, so tests can read what was asked.
class AdRequest {
public:
    AdRequest& addTestDevice(std::string id) {
        testDevices_.push_back(std::move(id));
        return *this;
    }
    AdRequest& addKeyword(std::string word) {
        keywords_.push_back(std::move(word));
        return *this;
    }
    AdRequest& setGender(AdGender g) {
        gender_ = g;
        return *this;
    }
    AdRequest& setBirthday(AdDate d) {
        birthday_ = d;
        return *this;
    }
    AdRequest& tagForChildDirectedTreatment(bool on) {
        childDirected_ = on;
        return *this;
    }
    AdRequest& addExtra(std::string key, std::string value) {
        extras_.emplace_back(std::move(key), std::move(value));
        return *this;
    }

    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    AdGender gender() const { return gender_; }
    const std::optional<AdDate>& birthday() const { return birthday_; }
    const std::optional<bool>& childDirected() const { return childDirected_; }
    const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    AdGender gender_ = AdGender::Unknown;
    std::optional<AdDate> birthday_;
    std::optional<bool> childDirected_;
    std::vector<std::pair<std::string, std::string>> extras_;
};

} // namespace engine
