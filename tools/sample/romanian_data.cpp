/*
 * Supplies the fixed word lists from which sample members are put together, each handed out as a
 * read-only span over a constant array. The arrays are private to this code, so the accessors at
 * the end are the only way in, and callers see just a span with its length. When
 * RandomSource::pick draws from such a span, both the length and the order of a list decide what a
 * seed gives. Adding, removing or moving an entry can therefore change a sample even though its
 * seed stays the same.
 */
#include "romanian_data.hpp"

namespace veltora::sample {
namespace {

// Sixty-four entries, so a raw draw of 130 picks 130 % 64 = 2, POPA. Sizes are in UTF-8 bytes, not
// letters: FRĂŢILĂ has 7 letters but 10 bytes, which matters wherever a name must fit a fixed
// width.
constexpr std::string_view kSurnames[] = {
    "POPESCU",  "IONESCU",  "POPA",       "RADU",   "DUMITRU",    "STAN",    "STOICA",    "GHEORGHE",
    "MATEI",    "CIOBANU",  "CONSTANTIN", "MOCANU", "TUDOR",      "DOBRE",   "BARBU",     "NISTOR",
    "FLOREA",   "FRĂŢILĂ",  "LUNGU",      "ŞERBAN", "TĂNASE",     "MUREŞAN", "NEAGU",     "BĂLAN",
    "COSTACHE", "PETRESCU", "MIHĂILĂ",    "OPREA",  "DRĂGHICI",   "CRĂCIUN", "ŢURCANU",   "BÎRLĂDEANU",
    "ZĂRNESCU", "PĂUN",     "VLĂDESCU",   "ENACHE", "IORDACHE",   "ROŞU",    "MUNTEANU",  "SÂRBU",
    "CÂMPEANU", "ŢĂRANU",   "MANOLE",     "ANGHEL", "VASILE",     "SIMION",  "GRIGORE",   "MARIN",
    "DINU",     "SAVA",     "HUŢANU",     "AGAPIE", "BOGHIU",     "CĂLIN",   "DASCĂLU",   "GÂNDAC",
    "LUPAŞCU",  "OLARU",    "PRISĂCARU",  "ROTARU", "ŞTEFĂNESCU", "URSACHE", "VRÂNCEANU", "ZAHARIA",
};

// An entry may hold two given names with a space between them, as GEORGE ALIN does, so a full name
// cannot be split by counting words. Some entries, such as TUDOR, are surnames as well.
constexpr std::string_view kMaleNames[] = {
    "ION",     "GHEORGHE", "VASILE",  "CONSTANTIN", "MIHAI",  "ANDREI",    "ŞTEFAN",      "IONUŢ",
    "CĂTĂLIN", "ADRIAN",   "DUMITRU", "NICOLAE",    "FLORIN", "MARIUS",    "COSMIN",      "ŞERBAN",
    "PETRU",   "TUDOR",    "VIOREL",  "DĂNUŢ",      "COSTEL", "LAURENŢIU", "GEORGE ALIN", "ION MARIUS",
};

constexpr std::string_view kFemaleNames[] = {
    "MARIA",    "ELENA",       "IOANA",    "ANA",      "MIHAELA",   "ANDREEA",       "CRISTINA", "GEORGETA",
    "MĂDĂLINA", "LĂCRĂMIOARA", "ŞTEFANIA", "RODICA",   "FLOAREA",   "AURELIA",       "VIORICA",  "DOINA",
    "LUMINIŢA", "TEODORA",     "ILEANA",   "CĂTĂLINA", "ANA MARIA", "MARIA IULIANA", "TINCUŢA",  "GENOVEVA",
};

// The fields of a row belong together: series and county code must fit the county. Oneşti stands
// twice to carry both of its series, XC and ZC, which also doubles its weight in an even draw. The
// issuing office may be in another town, as for Slănic Moldova. County codes are text so that 04
// keeps its zero.
constexpr Town kTowns[] = {
    {"Oneşti", "Bacău", "XC", "SPCLEP Oneşti", "04"},
    {"Oneşti", "Bacău", "ZC", "SPCLEP Oneşti", "04"},
    {"Bacău", "Bacău", "XC", "SPCLEP Bacău", "04"},
    {"Târgu Ocna", "Bacău", "XC", "SPCLEP Târgu Ocna", "04"},
    {"Dărmăneşti", "Bacău", "ZC", "SPCLEP Dărmăneşti", "04"},
    {"Comăneşti", "Bacău", "XC", "SPCLEP Comăneşti", "04"},
    {"Moineşti", "Bacău", "ZC", "SPCLEP Moineşti", "04"},
    {"Buhuşi", "Bacău", "XC", "SPCLEP Buhuşi", "04"},
    {"Slănic Moldova", "Bacău", "ZC", "SPCLEP Târgu Ocna", "04"},
    {"Bogdăneşti", "Bacău", "XC", "SPCLEP Oneşti", "04"},
    {"Căiuţi", "Bacău", "ZC", "SPCLEP Oneşti", "04"},
    {"Ştefan cel Mare", "Bacău", "XC", "SPCLEP Oneşti", "04"},
    {"Piatra Neamţ", "Neamţ", "NT", "SPCLEP Piatra Neamţ", "27"},
    {"Roman", "Neamţ", "NT", "SPCLEP Roman", "27"},
    {"Târgu Neamţ", "Neamţ", "NT", "SPCLEP Târgu Neamţ", "27"},
    {"Iaşi", "Iaşi", "MX", "SPCLEP Iaşi", "22"},
    {"Paşcani", "Iaşi", "MZ", "SPCLEP Paşcani", "22"},
    {"Suceava", "Suceava", "SV", "SPCLEP Suceava", "33"},
    {"Fălticeni", "Suceava", "SV", "SPCLEP Fălticeni", "33"},
    {"Vaslui", "Vaslui", "VS", "SPCLEP Vaslui", "37"},
    {"Bârlad", "Vaslui", "VS", "SPCLEP Bârlad", "37"},
    {"Adjud", "Vrancea", "VN", "SPCLEP Adjud", "39"},
    {"Focşani", "Vrancea", "VN", "SPCLEP Focşani", "39"},
    {"Braşov", "Braşov", "BV", "SPCLEP Braşov", "08"},
};

constexpr std::string_view kStreets[] = {
    "Str. Mărăşeşti", "Str. Ştefan cel Mare", "Bd. Mihai Viteazu",   "Str. Republicii",       "Str. Tineretului",
    "Bd. Oituz",      "Str. Libertăţii",      "Str. Trandafirilor",  "Str. Castanilor",       "Bd. Energiei",
    "Str. Zorilor",   "Str. Ion Creangă",     "Str. Mihai Eminescu", "Str. Nicolae Bălcescu", "Bd. Unirii",
    "Str. Victoriei", "Aleea Florilor",       "Str. Cuza Vodă",      "Str. Independenţei",    "Str. Pieţei",
    "Aleea Teilor",   "Str. Caşin",           "Str. Slănic",         "Str. Trotuşului",
};

// Repeated rows act as weights: PENSIONAR fills 2 of 14 rows, so an even draw gives it one time in
// seven. The first name appears under two section codes, so a name alone does not identify a row.
constexpr Employer kEmployers[] = {
    {"S.C. CHIMCOMB ONEŞTI S.A.", "CHM01"},
    {"S.C. CHIMCOMB ONEŞTI S.A.", "CHM02"},
    {"S.C. PETROTRANS TRANSPORT SRL", "PTR"},
    {"SPITALUL MUNICIPAL ONEŞTI", "SPM"},
    {"PRIMĂRIA MUNICIPIULUI ONEŞTI", "PRM"},
    {"ŞCOALA GIMNAZIALĂ ONEŞTI", "SCG"},
    {"LICEUL TEHNOLOGIC ONEŞTI", "LTO"},
    {"DEPOUL C.F.R. ADJUD", "CFR"},
    {"OFICIUL POŞTAL ONEŞTI", "OPO"},
    {"S.C. TERMOFICARE ONEŞTI S.A.", "TRM"},
    {"DIRECŢIA SILVICĂ BACĂU", "DSB"},
    {"S.C. AGROTRANS CĂIUŢI SRL", "AGR"},
    {"PENSIONAR", "PEN"},
    {"PENSIONAR", "PEN"},
};

// Nothing here ties an occupation to an employer; pensionar in this list and PENSIONAR in
// kEmployers are separate entries.
constexpr std::string_view kOccupations[] = {
    "inginer chimist",  "operator chimist",
    "electrician",      "lăcătuş mecanic",
    "asistent medical", "profesor",
    "învăţător",        "contabil",
    "economist",        "şofer",
    "strungar",         "sudor",
    "tehnician",        "referent",
    "casier",           "muncitor necalificat",
    "mecanic auto",     "medic",
    "bucătar",          "gestionar",
    "paznic",           "laborant",
    "impiegat mişcare", "pădurar",
    "pensionar",        "îngrijitor",
};

// ŢM takes three bytes in UTF-8 and the others two, so count letters after conversion, not bytes
// here.
constexpr std::string_view kCashiers[] = {"MP", "AI", "DC", "EV", "GR", "ŢM"};

}  // namespace

// The arrays live as long as the program, so a returned span never dangles, and its length follows
// the array when entries are added.
std::span<const std::string_view> surnames() { return kSurnames; }
std::span<const std::string_view> male_given_names() { return kMaleNames; }
std::span<const std::string_view> female_given_names() { return kFemaleNames; }
std::span<const Town> towns() { return kTowns; }
std::span<const std::string_view> streets() { return kStreets; }
std::span<const Employer> employers() { return kEmployers; }
std::span<const std::string_view> occupations() { return kOccupations; }
std::span<const std::string_view> cashiers() { return kCashiers; }

}  // namespace veltora::sample
