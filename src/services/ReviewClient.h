#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ProjectName {

// What the store hands back for a review flow; opaque to the game.
struct ReviewInfo {
    std::string token;
};

// An asynchronous call to the store: done at some later frame, with an error code (0: none).
class ReviewOperation {
public:
    virtual ~ReviewOperation() = default;
    virtual bool IsDone() const = 0;
    virtual int Error() const = 0;
};

class ReviewFlowRequest : public ReviewOperation {
public:
    // The review info, once done without error.
    virtual std::optional<ReviewInfo> Result() const = 0;
};

// The app store's in-app review service.
class ReviewClient {
public:
    virtual ~ReviewClient() = default;
    virtual std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() = 0;
    // The store decides whether a dialog shows; the game learns only when it is over.
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

using ReviewClientFactory = std::function<std::unique_ptr<ReviewClient>()>;

} // namespace ProjectName
