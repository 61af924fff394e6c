#pragma once

namespace vantrel::foundation {

// The user's locale for the process, as the environment names it (LANG,
// LC_ALL, LC_COLLATE, ...): lists sort by the user's collation and text
// classes follow the user's character set. Numbers keep the C format, which
// the wire formats expect. The process entry calls adopt() once, before
// anything sorts or formats text; a process that never calls it sorts in
// byte order ("Zebra" before "apple").
class UserLocale {
public:
    // Returns false when the user's locale is not installed; the process then
    // runs under C.UTF-8 (byte order) and a diagnostic line says why.
    static bool adopt();
};

} // namespace vantrel::foundation
