/*
 * Builds the test certificate authority by running the openssl command-line tool: a self-signed CA
 * certificate and key, then a server key and signing request, then the server certificate signed
 * by that CA with the loopback IP and localhost as alternative names. Each command's output is
 * discarded, and a nonzero exit status throws with the failing command line.
 */
#include "tests/support/TestAuthority.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "tests/support/TempDir.h"

namespace testsupport {
namespace {

void Run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("The test authority could not be made: " + command);
}

}  // namespace

TestAuthority::TestAuthority(const std::filesystem::path& folder) {
  const std::string dir = folder.string() + "/";
  const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  authorityFile_ = dir + "authority.pem";
  server_ = {dir + "server.pem", dir + "server.key"};
  Run("openssl req -x509 " + key + " -days 2 -subj '/CN=Korvand test authority' -keyout '" + dir +
      "authority.key' -out '" + authorityFile_ +
      "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
  Run("openssl req " + key + " -subj '/CN=127.0.0.1' -keyout '" + server_.keyFile + "' -out '" + dir + "server.csr'");
  // The extension file is read by the signing step through -extfile, so the server certificate
  // carries the names a client checks.
  std::ofstream(dir + "server.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
  Run("openssl x509 -req -days 2 -in '" + dir + "server.csr' -CA '" + authorityFile_ + "' -CAkey '" + dir +
      "authority.key' -CAcreateserial -extfile '" + dir + "server.ext' -out '" + server_.certificateFile + "'");
}

const TestAuthority& TestAuthority::Shared() {
  // The folder is declared first, so it is built before the authority and, as a function static,
  // destroyed after it at program exit.
  static const testing_support::TempDir folder;
  static const TestAuthority authority(folder.path());
  return authority;
}

}  // namespace testsupport
