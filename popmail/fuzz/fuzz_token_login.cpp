// libFuzzer target for what a token login reads: the JSON of an error
// challenge, in Base64 and as it is, and a whole token login (greeting to
// the -ERR after the challenge's answer) played from the input through an
// in-memory connection that counts as encrypted. Checks that no failure
// text holds the token in any form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "ReplayNetwork.h"
#include "core/Encoding.h"
#include "core/FailureText.h"
#include "core/JsonFields.h"
#include "core/OAuthSasl.h"
#include "core/SecretForms.h"
#include "core/SecretMask.h"
#include "core/Session.h"

namespace {

using namespace std::chrono_literals;

const std::string kToken =
    "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJmdXp6In0.c2lnbmF0dXJlLW9mLXRoZS10b2tlbg";

void ParseChallenge(std::string_view input) {
    (void)popmail::JsonObjectFields(input);
    (void)popmail::ParseErrorChallenge(input);
    (void)popmail::ParseErrorChallenge(popmail::Base64Encode(input));
    const auto decoded = popmail::Base64Decode(popmail::Base64Encode(input));
    if (!decoded || *decoded != input) {
        popmail::fuzz::Fail("Base64 does not read back what it wrote", input);
    }
}

void ExpectNoTokenIn(const std::string& text) {
    constexpr std::size_t kPiece = popmail::SecretMask::kMinPieceBytes;
    for (const std::string& form : popmail::SecretForms(kToken, kPiece)) {
        for (std::size_t at = 0; at + kPiece <= form.size(); ++at) {
            if (text.find(form.substr(at, kPiece)) != std::string::npos) {
                popmail::fuzz::Fail("a piece of the token in a failure text", text);
            }
        }
    }
}

void PlayTokenLogin(std::string_view input, std::size_t chunk) {
    popmail::fuzz::ReplayNetwork network(input, chunk, popmail::fuzz::ReplaySecurity::Encrypted);
    const std::vector<popmail::Endpoint> endpoints = {
        {"fuzz.invalid", 995, popmail::Security::ImplicitTls, false}};
    const popmail::Credentials credentials{"user", kToken, popmail::Secret::AccessToken};
    const auto deadline = popmail::net::Clock::now() + 10s;
    auto session = popmail::Session::Open(network, endpoints, credentials, {1s, 1s}, deadline);
    if (!session) {
        popmail::SecretMask secrets;
        secrets.AddAccessToken(kToken);
        ExpectNoTokenIn(popmail::FailureText(session.failure(), secrets));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0] % 64;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    ParseChallenge(input);
    PlayTokenLogin(input, chunk);
    return 0;
}
