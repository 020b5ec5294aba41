// FindFirstFileExW / FindNextFileW over "<folder>\*": names and attributes come with the listing,
// so no entry is opened. FindExInfoBasic leaves out the 8.3 short names, which are no entries
// of their own; FIND_FIRST_EX_LARGE_FETCH asks for the entries in larger batches.
#include "platform/folder_listing.hpp"

#include <windows.h>

#include <cerrno>
#include <string_view>

#include "platform/error_codes.hpp"
#include "platform/file_status.hpp"
#include "windows_error.hpp"

namespace veltora::platform {
namespace {

EntryKind kind_of(const WIN32_FIND_DATAW& data) {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryKind::symbolic_link;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::directory;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::other;
    return EntryKind::regular;
}

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

bool entries_reachable(const FileStatus& folder) { return folder.kind == FileKind::directory; }

// FindNextFileW's ERROR_NO_MORE_FILES is the end on every volume.
ListingEnd listing_end_of(const std::filesystem::path&) { return ListingEnd::empty_read; }

std::expected<std::vector<FolderEntry>, std::error_code> list_folder(const std::filesystem::path& folder, ListingEnd) {
    if (folder.empty()) return std::unexpected(errno_error(ENOENT));
    WIN32_FIND_DATAW data{};
    const FindHandle find(::FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                             nullptr, FIND_FIRST_EX_LARGE_FETCH));
    std::vector<FolderEntry> entries;
    if (find.get() == INVALID_HANDLE_VALUE) {
        // "Nothing matches" is how an empty drive root answers (it has no "." and ".."); a
        // missing folder or a file answers so too on some systems, so the folder itself decides.
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) return std::unexpected(last_windows_error());
        const auto status = file_status(folder);
        if (!status) return std::unexpected(status.error());
        if (status->kind != FileKind::directory) return std::unexpected(errno_error(ENOTDIR));
        return entries;
    }
    do {
        const std::wstring_view name(data.cFileName);
        if (name == L"." || name == L"..") continue;
        entries.push_back(FolderEntry{.name = std::filesystem::path(name), .kind = kind_of(data)});
    } while (::FindNextFileW(find.get(), &data));
    if (::GetLastError() != ERROR_NO_MORE_FILES) return std::unexpected(last_windows_error());
    return entries;
}

}  // namespace veltora::platform
