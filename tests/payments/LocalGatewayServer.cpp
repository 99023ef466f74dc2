/*
 * Runs a local HTTPS gateway server for tests, and a loopback port that refuses connections. Start
 * makes a certificate with the openssl command, spawns python3 on the server script with pipes for
 * its stdin and stdout, and reads the first stdout line as the listening port. The stdin pipe
 * stays open in toServer_ until Stop, which also sends SIGTERM and reaps the child. Requests
 * parses the request log the script writes, anew on each call. RefusingPort binds a loopback port
 * without listening on it, so connecting to it fails.
 */
#include "payments/LocalGatewayServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace {

// How long python may take to start and print its port on a busy machine.
constexpr auto kStartLimit = std::chrono::seconds(60);

// Uses /usr/bin/python3 when it is executable; otherwise posix_spawnp looks up the bare name on
// PATH.
std::string PythonProgram() {
  // Debian's python3 (scripts/setup installs it) starts fastest.
  return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

// Starts `args` with the given descriptors as its stdin and stdout (-1:
// /dev/null) and stderr to /dev/null when `quiet`; -1 on failure.
pid_t Spawn(const std::vector<std::string>& args, int in, int out, bool quiet) {
  // The file actions run in the child only: the given descriptors become its 0 and 1, or /dev/null
  // is opened in their place, and the parent's descriptors stay as they were.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) {
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Retries waitpid when a signal interrupts it, then gives the exit code for a normal exit and -1
// for a child ended by a signal, so a server stopped by SIGTERM gives -1.
int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the first line the server prints (its port), waiting at most until
// `deadline`.
bool ReadLine(int fd, std::chrono::steady_clock::time_point deadline, std::string& line) {
  // Reads one byte per read(), and each poll waits only for the time left before the deadline,
  // recomputed on every pass. A '\n' ends the line and is not kept; end of file, a read error or
  // the deadline give false.
  line.clear();
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) return false;  // the server ended before it said its port
    if (c == '\n') return true;
    line += c;
  }
}

}  // namespace

bool MakeCertificate(const std::string& certificateFile, const std::string& keyFile,
                     std::string& error) {
  // -nodes leaves the key unencrypted so the server can load it without a passphrase, and the
  // subjectAltName IP entry lets a client that checks the host accept 127.0.0.1.
  const pid_t pid = Spawn({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                           "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "2",
                           "-keyout", keyFile, "-out", certificateFile},
                          -1, -1, true);
  if (pid < 0) {
    error = "the openssl command could not be started";
    return false;
  }
  if (WaitFor(pid) != 0) {
    error = "openssl could not make the certificate";
    return false;
  }
  return true;
}

bool LocalGatewayServer::Start(const std::string& folder, std::string& error) {
  // Stops any earlier server first, so calling Start twice does not leave a child running.
  Stop();
  certificate_ = folder + "/gateway-cert.pem";
  const std::string key = folder + "/gateway-key.pem";
  log_ = folder + "/gateway-requests.log";
  if (!MakeCertificate(certificate_, key, error)) return false;
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) {
    error = "no pipe";
    return false;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    error = "no pipe";
    return false;
  }
  pid_ =
      Spawn({PythonProgram(), ZADO_GATEWAY_SERVER, certificate_, key, log_}, in[0], out[1], false);
  // The parent closes the child's ends; with out[1] closed, a child that exits gives end of file
  // on out[0] instead of a wait of kStartLimit.
  close(in[0]);
  close(out[1]);
  toServer_ = in[1];
  std::string line;
  const bool said =
      pid_ > 0 && ReadLine(out[0], std::chrono::steady_clock::now() + kStartLimit, line);
  close(out[0]);
  port_ = said ? std::atoi(line.c_str()) : 0;
  if (port_ <= 0) {
    error = pid_ > 0 ? "the gateway server did not start (it said \"" + line + "\")"
                     : "python3 could not be started";
    Stop();
    return false;
  }
  return true;
}

void LocalGatewayServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    WaitFor(pid_);
    pid_ = -1;
  }
  if (toServer_ >= 0) {
    close(toServer_);
    toServer_ = -1;
  }
  port_ = 0;
}

std::string LocalGatewayServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

// The log holds one block per request: a line "METHOD target", then name=value lines, then a line
// holding only ".". "content-type" and "body" fill their members, every other name goes into
// fields, and a later duplicate name replaces the earlier value. A missing log gives an empty
// list.
std::vector<ServerRequest> LocalGatewayServer::Requests() const {
  std::vector<ServerRequest> requests;
  std::ifstream in(log_);
  std::string line;
  ServerRequest* current = nullptr;
  while (std::getline(in, line)) {
    if (!current) {
      // `current` is used only until the "." line resets it, and emplace_back runs only while it
      // is null, so a reallocation never leaves it dangling.
      current = &requests.emplace_back();
      const size_t space = line.find(' ');
      current->method = line.substr(0, space);
      current->target = space == std::string::npos ? "" : line.substr(space + 1);
      continue;
    }
    if (line == ".") {
      current = nullptr;
      continue;
    }
    const size_t equals = line.find('=');
    const std::string name = line.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
    if (name == "content-type") {
      current->contentType = value;
    } else if (name == "body") {
      current->body = value;
    } else {
      current->fields[name] = value;
    }
  }
  return requests;
}

RefusingPort::RefusingPort() {
  // Port 0 lets the kernel pick a free loopback port, which getsockname reads back; port_ stays 0
  // if any step fails.
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) close(fd_);
}
