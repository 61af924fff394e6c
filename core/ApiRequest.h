#pragma once

#include "core/EntryRecord.h"
#include "core/LoginResult.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/WorkerPool.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace vantrel::core {

// What every server request offers. No caller holds a request by it: only the
// sending part shared by all result types reads the address through it. Its
// execution yields the result without its type.
class IApiRequest {
public:
    virtual ~IApiRequest() = default;
    virtual std::string MethodName() const = 0;
    virtual std::string Url() const = 0;
    virtual foundation::Task<std::shared_ptr<void>> ExecuteUntypedAsync() = 0;
    // A copy of the request, which an execution keeps for as long as it runs.
    virtual std::unique_ptr<IApiRequest> Clone() const = 0;
};

namespace detail {

// The sending part of an execution, the same for every result type: picks the
// sending form from the address, sends through the shared client, keeps the
// shared cookie and reads the body as text. Failures are raised to the caller.
foundation::Task<std::string> SendAndReadAsync(const IApiRequest& request);

// Start of an execution: when offline, the offline alert; the request is sent all the same.
void WarnWhenOffline();

// End of a failed execution: one alert and one report, with nothing of the address in either.
void ReportFailure(const foundation::Error& error);

// Turns a body's text into a result of the request's type. Text that is not
// JSON and wrong shapes raise foundation::Error.
template <typename Result>
std::shared_ptr<Result> Convert(const std::string& body);
template <>
std::shared_ptr<LoginResult> Convert<LoginResult>(const std::string& body);
template <>
std::shared_ptr<EntryList> Convert<EntryList>(const std::string& body);
template <>
std::shared_ptr<nlohmann::json> Convert<nlohmann::json>(const std::string& body);

// Parses and converts a body on a worker: an answer of many megabytes must
// not stop the main loop while it becomes records.
template <typename Result>
foundation::Task<std::shared_ptr<Result>> ConvertAsync(std::string body) {
    auto text = std::make_shared<std::string>(std::move(body));
    return foundation::WorkerPool::runAsync([text] { return Convert<Result>(*text); });
}

} // namespace detail

// The generic base of every server request; Result is the record the response
// body is converted into. A request supplies its method name and its address;
// the execution is the same for all and never fails towards its caller: every
// failure ends in an alert, a report and a result of none.
template <typename Result>
class ApiRequest : public IApiRequest {
public:
    std::string Url() const override = 0;
    std::string MethodName() const override = 0;

    // Runs inside the call until the request is sent; resumes on the main thread.
    // The execution works on a copy of the request, so the caller need not
    // keep the request alive until the answer.
    foundation::Task<std::shared_ptr<Result>> ExecuteAsync() { return Execute(Clone()); }

    foundation::Task<std::shared_ptr<void>> ExecuteUntypedAsync() override { co_return co_await ExecuteAsync(); }

private:
    static foundation::Task<std::shared_ptr<Result>> Execute(std::unique_ptr<IApiRequest> request) {
        detail::WarnWhenOffline();
        try {
            std::string body = co_await detail::SendAndReadAsync(*request);
            co_return co_await detail::ConvertAsync<Result>(std::move(body));
        } catch (...) {
            detail::ReportFailure(foundation::Error::fromCurrentException());
        }
        co_return nullptr;
    }
};

} // namespace vantrel::core
