// The receipt form template shipped with sample archives: the fields of the pre-printed
// C.A.R. receipt, positions and sizes in the legacy form designer's units.
#include "support/legacy_writers.hpp"

namespace veltora::fixtures {

// The text is fixed, so each call returns the same bytes. Cotizatie, RataImprumut and Dobanda
// share one row at pozy 262: they start at 120, 240 and 360 with a lungime of 100, which leaves 20
// units between neighbours. Semnatura alone has no font or marimefont, so code that reads this
// template meets an element without them.
std::string sample_receipt_template() {
    // The XML declaration has to be the very first thing in the document, so the text begins right
    // after the opening parenthesis; a line break there would make the XML malformed. The raw
    // literal lets the attribute quotes stand unescaped, but a closing parenthesis followed
    // directly by a double quote would end it early.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Formular chitanță C.A.R., generat de RazaDezi -->
<formular nume="chitanta" versiune="3">
  <element denumire="Unitate" pozx="40" pozy="30" lungime="300" latime="18" font="Arial" marimefont="10"/>
  <element denumire="CodFiscal" pozx="40" pozy="50" lungime="160" latime="18" font="Arial" marimefont="9"/>
  <element denumire="NrChitanta" pozx="420" pozy="30" lungime="90" latime="18" font="Arial" marimefont="11"/>
  <element denumire="DataChitanta" pozx="520" pozy="30" lungime="90" latime="18" font="Arial" marimefont="10"/>
  <element denumire="NumeMembru" pozx="120" pozy="90" lungime="320" latime="20" font="Times New Roman" marimefont="12"/>
  <element denumire="NrFisa" pozx="470" pozy="90" lungime="70" latime="20" font="Arial" marimefont="10"/>
  <element denumire="CNP" pozx="120" pozy="115" lungime="170" latime="18" font="Courier New" marimefont="10"/>
  <element denumire="Adresa" pozx="120" pozy="140" lungime="420" latime="18" font="Arial" marimefont="9"/>
  <element denumire="SumaCifre" pozx="120" pozy="170" lungime="120" latime="20" font="Arial" marimefont="12"/>
  <element denumire="SumaLitere" pozx="120" pozy="195" lungime="440" latime="20" font="Times New Roman" marimefont="10"/>
  <element denumire="Reprezentand" pozx="120" pozy="220" lungime="440" latime="36" font="Arial" marimefont="9"/>
  <element denumire="Cotizatie" pozx="120" pozy="262" lungime="100" latime="18" font="Arial" marimefont="9"/>
  <element denumire="RataImprumut" pozx="240" pozy="262" lungime="100" latime="18" font="Arial" marimefont="9"/>
  <element denumire="Dobanda" pozx="360" pozy="262" lungime="100" latime="18" font="Arial" marimefont="9"/>
  <element denumire="Casier" pozx="420" pozy="300" lungime="140" latime="18" font="Arial" marimefont="9"/>
  <element denumire="Semnatura" pozx="120" pozy="300" lungime="160" latime="18"/>
</formular>
)";
}

}  // namespace veltora::fixtures
