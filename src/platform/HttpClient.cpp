/*
 * Posts urlencoded forms over HTTPS through libcurl behind the HttpClient interface and gives the
 * reply back as text. MakeClient hands out a client from a process-wide factory guarded by a
 * mutex, and falls back to CurlHttpClient when none is set. Each PostForm call builds its own curl
 * handle, header list and reply collector, runs the transfer, and turns transport errors,
 * oversized replies and non-2xx statuses into false with a message. FormEncode prepares the values
 * that go into such a body.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

HttpClient::~HttpClient() = default;

namespace {

// libcurl's global set-up is not thread-safe by itself; a function-local
// static runs it exactly once, whichever thread gets here first.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// Shared between PostForm and Collect through CURLOPT_WRITEDATA: where the reply goes, its cap,
// and whether the cap stopped the transfer.
struct Collected {
  std::string* body;
  long long limit;
  bool tooLong = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* collected = static_cast<Collected*>(user);
  const size_t bytes = size * count;
  // Example: with the default cap of 1048576, a body already at 1048000 bytes and a chunk of 1000
  // would make 1049000, which is over the cap, so the chunk is refused.
  if (static_cast<long long>(collected->body->size() + bytes) > collected->limit) {
    collected->tooLong = true;
    return 0;  // makes curl stop with a write error
  }
  collected->body->append(data, bytes);
  return bytes;
}

std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

struct HeaderList {
  curl_slist* list = nullptr;
  HeaderList() = default;
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  ~HeaderList() { curl_slist_free_all(list); }
  bool Add(const char* header) {
    // On failure curl_slist_append returns null and leaves the old list alone, so list keeps
    // pointing at it for the destructor to free.
    curl_slist* longer = curl_slist_append(list, header);
    if (!longer) return false;
    list = longer;
    return true;
  }
};

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(HttpOptions options) : options_(std::move(options)) {}
  bool PostForm(const std::string& url, const std::string& body, std::string& reply,
                std::string& error) override;

 private:
  HttpOptions options_;
};

bool CurlHttpClient::PostForm(const std::string& url, const std::string& body, std::string& reply,
                              std::string& error) {
  reply.clear();
  error.clear();
  // Everything the handle points at is made before it, so that it goes after it.
  HeaderList headers;
  if (!headers.Add("Content-Type: application/x-www-form-urlencoded") ||
      !headers.Add("Expect:")) {  // no 100-continue round trip
    error = "Out of memory";
    return false;
  }
  // Example: timeoutSeconds 0 with connectTimeoutSeconds 10 gives 30 and 10. A timeoutSeconds of 5
  // clips the connect limit to 5, and a connect limit of 0 or less takes the whole timeout.
  const long timeout =
      options_.timeoutSeconds > 0 ? options_.timeoutSeconds : HttpOptions{}.timeoutSeconds;
  const long connectTimeout = options_.connectTimeoutSeconds > 0
                                  ? std::min<long>(options_.connectTimeoutSeconds, timeout)
                                  : timeout;
  Collected collected{&reply, options_.maxReplyBytes};
  // The buffer is zeroed so that an empty first byte after a failure shows curl left no detail,
  // and curl_easy_strerror is used instead.
  char message[CURL_ERROR_SIZE] = {};
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(CurlReady() ? curl_easy_init() : nullptr,
                                                           &curl_easy_cleanup);
  if (!curl) {
    error = "The network library could not be started";
    return false;
  }

  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Only https URLs are accepted, so a plain http URL fails before anything is sent.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM, safe in threads
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) {
    // Only this file: the system's certificate folder is left out too.
    curl_easy_setopt(h, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  }
  curl_easy_setopt(h, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connectTimeout);
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  // curl keeps a pointer to body's bytes rather than a copy; body is the caller's reference and
  // outlives curl_easy_perform.
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "ZaDividOrErav");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &collected);

  const CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    // Part of a body may already have been collected when the transfer fails, so reply is emptied
    // again.
    reply.clear();
    if (collected.tooLong) {
      error = "The reply was longer than " + std::to_string(options_.maxReplyBytes) + " bytes";
    } else {
      error = TrimEnd(message[0] != '\0' ? message : curl_easy_strerror(code));
    }
    return false;
  }
  long status = 0;
  // status stays 0 when no response code is available, which the range check below treats as a
  // failure.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  // Only a 2xx status carries the server's answer: a redirect (never
  // followed) or anything else is a failure, whatever its body says.
  if (status < 200 || status >= 300) {
    reply.clear();
    error = "The server answered with HTTP status " + std::to_string(status);
    return false;
  }
  return true;
}

std::mutex factoryMutex;
http::ClientFactory& Factory() {
  static http::ClientFactory factory;
  return factory;
}

}  // namespace

namespace http {

std::unique_ptr<HttpClient> MakeCurlClient(const HttpOptions& options) {
  return std::make_unique<CurlHttpClient>(options);
}

std::unique_ptr<HttpClient> MakeClient(const HttpOptions& options) {
  ClientFactory factory;
  {
    std::lock_guard lock(factoryMutex);
    // The factory is copied under the lock and called after the lock is released, so a factory
    // that takes long, or that itself calls SetClientFactory, neither blocks other callers nor
    // deadlocks.
    factory = Factory();
  }
  return factory ? factory(options) : MakeCurlClient(options);
}

void SetClientFactory(ClientFactory factory) {
  std::lock_guard lock(factoryMutex);
  // An empty function here makes MakeClient fall back to MakeCurlClient.
  Factory() = std::move(factory);
}

std::string FormEncode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three output bytes per input byte is the most any value can need.
  out.reserve(value.size() * 3);
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      // Example: "a b&c" becomes "a%20b%26c". A space is %20, never "+", and a byte such as 0xC3
      // becomes "%C3".
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace http
