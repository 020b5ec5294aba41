/*
 * Pins the exact text of LegacyError in two forms: message(), the sentence a reader sees, and
 * diagnostic(), a structured form with the error's type and quoted fields. One table pairs a built
 * error with both strings and a loop compares them, so any change of wording fails the row it
 * touches. The last test looks past the text at the stored type through as<T>().
 */
#include "encoding/legacy_error.hpp"

#include <cerrno>

#include <gtest/gtest.h>

namespace veltora {
namespace {

struct FormCase {
    const char* name;
    LegacyError error;
    std::string message;
    std::string diagnostic;
};

TEST(LegacyErrorTest, MessagesAndDiagnosticForms) {
    // Paths stand unchanged in the message but are escaped in the diagnostic: dir\with "quotes"
    // becomes dir\\with \"quotes\", while letters such as ș stay as they are. The errno rows
    // expect the Linux numbers and untranslated system texts, 2 for ENOENT and 21 for EISDIR.
    const FormCase cases[] = {
        {"index", LegacyError{IndexOutOfBoundsError{7, 5}},
         "Index înregistrare în afara limitelor: 7 (total disponibile: 5)",
         "IndexOutOfBounds { requested: 7, total: 5 }"},
        {"not found", LegacyError{FileNotFoundError{"/data/woc/BAZA.WOK"}},
         "Fișierul moștenit nu a fost găsit: /data/woc/BAZA.WOK", R"(FileNotFound("/data/woc/BAZA.WOK"))"},
        {"escaped path", LegacyError{FileNotFoundError{R"(dir\with "quotes")"}},
         R"(Fișierul moștenit nu a fost găsit: dir\with "quotes")", R"(FileNotFound("dir\\with \"quotes\""))"},
        {"size", LegacyError{InvalidFileSizeError{"p", 4097, 2048}},
         "Dimensiune invalidă pentru 'p': 4097 octeți nu este divizibil cu 2048",
         R"(InvalidFileSize { file: "p", size: 4097, expected_record_size: 2048 })"},
        {"corrupted",
         LegacyError{CorruptedRecordError{"w/IMPRUMUT.WOK", 3073, "Offset dincolo de sfârșitul fișierului"}},
         "Înregistrare coruptă în 'w/IMPRUMUT.WOK' la offset-ul 3073: Offset dincolo de sfârșitul fișierului",
         R"(CorruptedRecord { file: "w/IMPRUMUT.WOK", offset: 3073, reason: "Offset dincolo de sfârșitul fișierului" })"},
        {"encoding", LegacyError{EncodingError{"bad \"x\""}}, "Eroare la conversia caracterelor moștenite: bad \"x\"",
         R"(Encoding("bad \"x\""))"},
        {"localization", LegacyError{LocalizationError{"ro.toml: cheie lipsă"}},
         "Eroare de localizare: ro.toml: cheie lipsă", R"(Localization("ro.toml: cheie lipsă"))"},
        {"os", LegacyError::io_from_errno(ENOENT), "Eroare I/O: No such file or directory (os error 2)",
         R"(Io(Os { code: 2, kind: NotFound, message: "No such file or directory" }))"},
        {"directory", LegacyError::io_from_errno(EISDIR), "Eroare I/O: Is a directory (os error 21)",
         R"(Io(Os { code: 21, kind: IsADirectory, message: "Is a directory" }))"},
        {"short read", LegacyError::unexpected_eof(), "Eroare I/O: failed to fill whole buffer",
         R"(Io(Custom { kind: UnexpectedEof, message: "failed to fill whole buffer" }))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.message(), c.message) << c.name;
        EXPECT_EQ(c.error.diagnostic(), c.diagnostic) << c.name;
    }
}

TEST(LegacyErrorTest, ShortReadCarriesItsOwnKind) {
    const auto error = LegacyError::unexpected_eof();
    ASSERT_NE(error.as<IoError>(), nullptr);
    // Equality of error codes covers category as well as value, so an errno with the same number
    // would not pass.
    EXPECT_EQ(error.as<IoError>()->code, make_error_code(LegacyIoFault::UnexpectedEof));
    // Asking for a type the error does not hold gives null, not an exception.
    EXPECT_EQ(error.as<FileNotFoundError>(), nullptr);
}

}  // namespace
}  // namespace veltora
