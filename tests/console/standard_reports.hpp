#pragma once
// The console's renderings of the standard archive (console_archive.hpp), each written out once:
// the report tests check the report functions against them, the prompt and end-to-end tests check that
// each command and option prints them. A column that changes is changed here only.
#include <string>

namespace veltora::console_test {

// `list` from offset 0: every member.
inline const std::string kMemberListWhole =
    "\n"
    "=== LISTĂ MEMBRI C.A.R. (Afișați 1-4 din 4) ===\n"
    "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
    "-------+---------------------------+---------------+--------------+--------------+-------------\n"
    "0      | POPESCU ION               | 1850101123456 |      1500.50 |      5000.00 |      3200.75\n"
    "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
    "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
    "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |         0.00\n"
    "\n";

// `list 1 2`.
inline const std::string kMemberListFromOneTwoRows =
    "\n"
    "=== LISTĂ MEMBRI C.A.R. (Afișați 2-3 din 4) ===\n"
    "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
    "-------+---------------------------+---------------+--------------+--------------+-------------\n"
    "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
    "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
    "\n";

// `list 100`: an offset past the end prints no rows.
inline const std::string kMemberListPastTheEnd =
    "\n"
    "=== LISTĂ MEMBRI C.A.R. (Afișați 101-4 din 4) ===\n"
    "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
    "-------+---------------------------+---------------+--------------+--------------+-------------\n"
    "\n";

// The file summary of the complete WOC directory and FIR template.
inline const std::string kFileSummary =
    "\n"
    "--- SUMAR FIȘIERE MOȘTENITE ---\n"
    "  [✓] BAZA.WOK      : 4 membri înregistrați\n"
    "  [✓] IMPRUMUT.WOK  : 1 blocuri de credit alocate\n"
    "  [✓] CONTURI.WOK   : 2 conturi contabile\n"
    "  [✓] GIRANT.WOK    : 1 giranți înregistrați\n"
    "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
    "-------------------------------\n"
    "\n";

// The chart of accounts.
inline const std::string kChartOfAccounts =
    "\n"
    "=== PLAN DE CONTURI ȘI BALANȚĂ (2 conturi) ===\n"
    "Simbol Cont    | T | Denumire Cont                  |  Sold Init D |  Sold Init C |   Sold Final\n"
    "---------------+---+--------------------------------+--------------+--------------+-------------\n"
    "5311.01        | A | Casa în lei                    |      1200.50 |         0.00 |      3400.25\n"
    "113.01.01      | B | Dobânzi de încasat de la me... |         0.00 |     98000.00 |     -1250.40\n"
    "\n";

// The member search 'pop'.
inline const std::string kMemberSearchPop =
    "\n"
    "=== REZULTATE CĂUTARE PENTRU 'pop' (Găsiți: 1) ===\n"
    "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
    "-------+---------------------------+---------------+--------------+--------------+----------------\n"
    "0      | POPESCU ION               | 1850101123456 |      1500.50 |      3200.75 | SC ALFA CONS...\n"
    "\n";

// The member search '   ' (every member).
inline const std::string kMemberSearchEveryMember =
    "\n"
    "=== REZULTATE CĂUTARE PENTRU '   ' (Găsiți: 4) ===\n"
    "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
    "-------+---------------------------+---------------+--------------+--------------+----------------\n"
    "0      | POPESCU ION               | 1850101123456 |      1500.50 |      3200.75 | SC ALFA CONS...\n"
    "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 | PRIMĂRIA       \n"
    "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 | CFR            \n"
    "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |                \n"
    "\n";

// The member search 'zzz' (no match).
inline const std::string kMemberSearchNothing =
    "\n"
    "=== REZULTATE CĂUTARE PENTRU 'zzz' (Găsiți: 0) ===\n"
    "  Nu s-a găsit niciun membru corespunzător criteriului.\n";

// The document search '77' (a card number).
inline const std::string kReceiptSearchCard77 =
    "\n"
    "=== REZULTATE CĂUTARE CHITANȚE PENTRU '77' (Găsite: 1) ===\n"
    "Nr. Chitanță | Data       | Nume Plătitor             | Fișă     | Operațiune           | Casier    \n"
    "-------------+------------+---------------------------+----------+----------------------+-----------\n"
    "1471032      | 05.07.2021 | ŞTEFĂNESCU ANA            | 77       | PL. AJUTOR DECES     | abc       \n"
    "\n";

// The document search '1471'.
inline const std::string kReceiptSearch1471 =
    "\n"
    "=== REZULTATE CĂUTARE CHITANȚE PENTRU '1471' (Găsite: 2) ===\n"
    "Nr. Chitanță | Data       | Nume Plătitor             | Fișă     | Operațiune           | Casier    \n"
    "-------------+------------+---------------------------+----------+----------------------+-----------\n"
    "1471031      | 06.07.2021 | POPESCU ION               | 4090     | INC. COTIZATIE       | dmr       \n"
    "1471032      | 05.07.2021 | ŞTEFĂNESCU ANA            | 77       | PL. AJUTOR DECES     | abc       \n"
    "\n";

// Member 0's identity and fund lines, before the loan part.
inline const std::string kMemberCard0MemberLines =
    "\n"
    "================================================================================\n"
    "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #4090 (Index fișier: 0)\n"
    "================================================================================\n"
    "  Nume și Prenume    : POPESCU ION\n"
    "  CNP                : 1850101123456\n"
    "  Act Identitate     : CI seria XB nr. 123456 emis de SPCLEP Iaşi la 12.03.2015\n"
    "  Adresă Reședință   : Str. Lalelelor 4, Iaşi, Jud. Iaşi\n"
    "  Ocupație / Funcție : INGINER\n"
    "  Angajator / Unitate: SC ALFA CONSTRUCT SRL\n"
    "  Cod Secție Salarii : S01\n"
    "--------------------------------------------------------------------------------\n"
    "  SITUAȚIE FOND SOCIAL:\n"
    "    - Sold Curent Fond Social       :      1500.50 RON\n"
    "    - Sold Inițial (Început An)    :      1200.00 RON\n"
    "    - Cotizație Lunară Stabilită    :        50.00 RON\n"
    "--------------------------------------------------------------------------------\n"
    "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
    "    - Valoare Împrumut Aprobat      :      5000.00 RON\n"
    "    - Sold Principal Rămas de Plată :      3200.75 RON\n"
    "    - Total Dobândă Contractată     :       410.20 RON\n"
    "    - Sold Dobândă Neachitată       :        95.10 RON\n";

// The card of member 0, with its loan contract.
inline const std::string kMemberCard0 =
    kMemberCard0MemberLines +
    "--------------------------------------------------------------------------------\n"
    "  DETALII CONTRACT CREDIT ASOCIAT (Offset: 128):\n"
    "    - Contract Nr.                  : 501\n"
    "    - Data Acordării               : 2021-03-15\n"
    "    - Număr Rate Lunare             : 24\n"
    "    - Scadență Finală               : 2023-03-15\n"
    "    - Principal Inițial             :      5000.00 RON\n"
    "    - Principal Rambursat           :      1799.25 RON\n"
    "    - Sold Principal Curent         :      3200.75 RON\n"
    "    - Dobândă Totală                :       410.20 RON\n"
    "    - Dobândă Achitată              :       315.10 RON\n"
    "    - Rată Lunară de Plată          :       225.50 RON\n"
    "================================================================================\n"
    "\n";

// The card of member 1.
inline const std::string kMemberCard1 =
    "\n"
    "================================================================================\n"
    "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #77 (Index fișier: 1)\n"
    "================================================================================\n"
    "  Nume și Prenume    : ŞTEFĂNESCU ANA\n"
    "  Nume Secundar      : ANA MARIA\n"
    "  CNP                : 2900215400123\n"
    "  Act Identitate     : CI seria  nr. 0 emis de  la \n"
    "  Adresă Reședință   : , , Jud. \n"
    "  Ocupație / Funcție : \n"
    "  Angajator / Unitate: PRIMĂRIA\n"
    "  Cod Secție Salarii : \n"
    "--------------------------------------------------------------------------------\n"
    "  SITUAȚIE FOND SOCIAL:\n"
    "    - Sold Curent Fond Social       :       320.00 RON\n"
    "    - Sold Inițial (Început An)    :         0.00 RON\n"
    "    - Cotizație Lunară Stabilită    :         0.00 RON\n"
    "--------------------------------------------------------------------------------\n"
    "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
    "    - Valoare Împrumut Aprobat      :         0.00 RON\n"
    "    - Sold Principal Rămas de Plată :         0.00 RON\n"
    "    - Total Dobândă Contractată     :         0.00 RON\n"
    "    - Sold Dobândă Neachitată       :         0.00 RON\n"
    "================================================================================\n"
    "\n";

// The card of member 3.
inline const std::string kMemberCard3 =
    "\n"
    "================================================================================\n"
    "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #15 (Index fișier: 3)\n"
    "================================================================================\n"
    "  Nume și Prenume    : GHEORGHIU-DEJ ALEXANDRINA\n"
    "  CNP                : Nespecificat\n"
    "  Act Identitate     : CI seria  nr. 0 emis de  la \n"
    "  Adresă Reședință   : , , Jud. \n"
    "  Ocupație / Funcție : \n"
    "  Angajator / Unitate: \n"
    "  Cod Secție Salarii : \n"
    "--------------------------------------------------------------------------------\n"
    "  SITUAȚIE FOND SOCIAL:\n"
    "    - Sold Curent Fond Social       :         0.00 RON\n"
    "    - Sold Inițial (Început An)    :         0.00 RON\n"
    "    - Cotizație Lunară Stabilită    :         0.00 RON\n"
    "--------------------------------------------------------------------------------\n"
    "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
    "    - Valoare Împrumut Aprobat      :         0.00 RON\n"
    "    - Sold Principal Rămas de Plată :         0.00 RON\n"
    "    - Total Dobândă Contractată     :         0.00 RON\n"
    "    - Sold Dobândă Neachitată       :         0.00 RON\n"
    "================================================================================\n"
    "\n";

// The card of member 0 when its loan block gives no contract.
inline const std::string kMemberCard0WithoutContract =
    kMemberCard0MemberLines +
    "================================================================================\n"
    "\n";

// The account sheet of '5311' over every archive.
inline const std::string kLedger5311EveryArchive =
    "\n"
    "=== FIȘĂ DE CONT '5311' (Arhivă: Toate) ===\n"
    "  Rulaj Debit: 250.00 RON | Rulaj Credit: 120.50 RON | Total Înregistrări: 3\n"
    "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
    "-----------+------------------------------+--------------+----------------+--------------+-------\n"
    "101        | POPESCU ION                  | 5311.01      | 113.01.01      |        50.00 | 2021  \n"
    "102        | ŞTEFĂNESCU ANA               | 461          | 5311.01        |       120.50 | 2021  \n"
    "901        | POPESCU ION                  | 5311.01      | 113.01.01      |       200.00 | 2020  \n"
    "\n";

// The account sheet of '5311' in the 2020 archive.
inline const std::string kLedger5311In2020 =
    "\n"
    "=== FIȘĂ DE CONT '5311' (Arhivă: 2020) ===\n"
    "  Rulaj Debit: 200.00 RON | Rulaj Credit: 0.00 RON | Total Înregistrări: 1\n"
    "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
    "-----------+------------------------------+--------------+----------------+--------------+-------\n"
    "901        | POPESCU ION                  | 5311.01      | 113.01.01      |       200.00 | 2020  \n"
    "\n";

}  // namespace veltora::console_test
