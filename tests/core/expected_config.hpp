/*
 * Builds the reference text that the config tests compare with the whole of config.ini, so any
 * change to the written form has to be repeated here.
 */
#pragma once
// config.ini exactly as the program writes it, spelled out line by line for byte comparisons.
#include <string>

namespace veltora::scratch {

// Both values are inserted without quoting or escaping, so callers pass the bytes expected on
// disk.
inline std::string expected_config_text(const std::string& woc, const std::string& fir) {
    // Comes to 80 columns.
    const std::string rule = "; " + std::string(78, '=') + "\n";
    return rule +
           "; Veltora - Veltora Legacy Viewer Configuration\n"
           "; Utilitar independent de inspecție read-only pentru arhivele RazaDezi C.A.R.\n" +
           rule +
           "\n"
           "[Paths]\n"
           "; Directorul către baza de date curentă sau arhiva lunară WOC (.WOK, .WDX)\n"
           "woc_dir = " +
           woc +
           "\n"
           "\n"
           "; Directorul de sistem FIR conținând șabloane de chitanțe și tabele de configurare\n"
           "fir_dir = " +
           fir +
           "\n"
           "\n"
           "[Settings]\n"
           "; Regim de funcționare strict read-only (protecție împotriva modificărilor)\n"
           "read_only = true\n";
}

}  // namespace veltora::scratch
