#pragma once

#include "core/Records.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Task.h"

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

// Reads a body as JSON. The error it raises says only where the text stops
// being JSON, never the text: an answer may echo the request's address, and
// with it the password of the sign-in.
nlohmann::json ParseBody(const std::string& body);

// Turns a body into a result of the request's type. Wrong shapes raise foundation::Error.
template <typename Result>
std::shared_ptr<Result> Convert(const nlohmann::json& json);
template <>
std::shared_ptr<LoginResult> Convert<LoginResult>(const nlohmann::json& json);
template <>
std::shared_ptr<EntryList> Convert<EntryList>(const nlohmann::json& json);
template <>
std::shared_ptr<nlohmann::json> Convert<nlohmann::json>(const nlohmann::json& json);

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
    foundation::Task<std::shared_ptr<Result>> ExecuteAsync() {
        detail::WarnWhenOffline();
        try {
            std::string body = co_await detail::SendAndReadAsync(*this);
            co_return detail::Convert<Result>(detail::ParseBody(body));
        } catch (...) {
            detail::ReportFailure(foundation::Error::fromCurrentException());
        }
        co_return nullptr;
    }

    foundation::Task<std::shared_ptr<void>> ExecuteUntypedAsync() override { co_return co_await ExecuteAsync(); }
};

} // namespace vantrel::core
