// A real HTTPS server standing in for the card gateway: gateway_server.py
// beside this file, run by python3 on 127.0.0.1 with a certificate made for
// the test by the openssl command. It writes down every request it gets.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// One request as the server received it.
struct ServerRequest {
  std::string method;
  std::string target;  // the path and, when there is one, "?" and the query
  std::string contentType;
  std::string body;
  std::map<std::string, std::string> fields;  // the body's fields, decoded
};

// Makes a self-signed certificate for 127.0.0.1 (and its key); false with the
// reason when the openssl command failed.
bool MakeCertificate(const std::string& certificateFile, const std::string& keyFile,
                     std::string& error);

class LocalGatewayServer {
 public:
  LocalGatewayServer() = default;
  LocalGatewayServer(const LocalGatewayServer&) = delete;
  LocalGatewayServer& operator=(const LocalGatewayServer&) = delete;
  ~LocalGatewayServer() { Stop(); }

  // Makes the certificate in `folder` and starts the server; false with the
  // reason when it did not start within the time allowed.
  bool Start(const std::string& folder, std::string& error);
  // Ends the server (at once) and waits for it.
  void Stop();
  bool IsRunning() const { return pid_ > 0; }
  // "127.0.0.1:<port>"
  std::string Host() const;
  const std::string& CertificateFile() const { return certificate_; }
  // Every request received so far, oldest first.
  std::vector<ServerRequest> Requests() const;

 private:
  pid_t pid_ = -1;
  int toServer_ = -1;  // the server's stdin: it ends when this closes
  int port_ = 0;
  std::string certificate_;
  std::string log_;
};

// A port of 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};
