#pragma once
// A certificate authority of the tests' own, made with the openssl tool, and a certificate it
// signed for 127.0.0.1 and localhost: a TLS loopback server shows the certificate, and the client
// trusts it only when told to trust the authority's file.
#include <filesystem>
#include <string>

namespace testsupport {

struct TlsIdentity {
  std::string certificateFile;
  std::string keyFile;
};

class TestAuthority {
 public:
  // Made once for the test program, in a folder removed at its end. Throws when openssl fails.
  static const TestAuthority& Shared();

  const std::string& CertificateFile() const { return authorityFile_; }  // for KORVAND_CA_FILE
  const TlsIdentity& Server() const { return server_; }

 private:
  explicit TestAuthority(const std::filesystem::path& folder);

  std::string authorityFile_;
  TlsIdentity server_;
};

}  // namespace testsupport
