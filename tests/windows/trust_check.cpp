// Asks Windows' own trust check, WinVerifyTrust, about an Authenticode-signed file, or puts a root certificate into the user's root store for it to trust.
// Usage: trust_check.exe --add-root ROOT.der | trust_check.exe FILE
// Prints the check's result as an HRESULT in hex (0x00000000: signed and trusted) and exits
// 0 when it ran, whatever it found; 2 when it could not run.
#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int addRoot(const wchar_t *path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> der{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (der.empty()) {
        std::fwprintf(stderr, L"%ls holds no certificate\n", path);
        return 2;
    }
    HCERTSTORE store = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (!store) {
        std::fwprintf(stderr, L"the user's root store does not open: error %lu\n", ::GetLastError());
        return 2;
    }
    const BOOL added = ::CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                          reinterpret_cast<const BYTE *>(der.data()),
                                                          static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                                          nullptr);
    const DWORD error = ::GetLastError();
    ::CertCloseStore(store, 0);
    if (!added) {
        std::fwprintf(stderr, L"%ls was not added to the root store: error 0x%08lx\n", path, error);
        return 2;
    }
    std::printf("added\n");
    return 0;
}

int checkTrust(const wchar_t *path)
{
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG result = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    std::printf("0x%08lx\n", static_cast<unsigned long>(result));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 3 && std::wstring(argv[1]) == L"--add-root")
        return addRoot(argv[2]);
    if (argc == 2)
        return checkTrust(argv[1]);
    std::fwprintf(stderr, L"usage: trust_check.exe --add-root ROOT.der | trust_check.exe FILE\n");
    return 2;
}
