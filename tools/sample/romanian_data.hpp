#pragma once
// Word lists for realistic members of a credit union in Moldavia. Texts are UTF-8 with the
// cedilla forms of s and t (Ş ş Ţ ţ), the only ones windows-1250 can store.
#include <span>
#include <string_view>

namespace veltora::sample {

struct Town {
    std::string_view name;
    std::string_view county;
    std::string_view id_series;     // identity-card series issued there
    std::string_view id_authority;  // "emis de"
    std::string_view cnp_county;    // two-digit county code inside a CNP
};

struct Employer {
    std::string_view name;
    std::string_view section_code;  // payroll section code
};

std::span<const std::string_view> surnames();
std::span<const std::string_view> male_given_names();
std::span<const std::string_view> female_given_names();
std::span<const Town> towns();  // the first towns are the union's own, drawn most often
std::span<const std::string_view> streets();
std::span<const Employer> employers();
std::span<const std::string_view> occupations();
std::span<const std::string_view> cashiers();  // initials

}  // namespace veltora::sample
