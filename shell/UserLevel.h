#pragma once

// The user levels, fixed at the login in the current user's record, and the built-in accounts
// that carry the levels no database user can have. The features of the maintenance account hang
// on its exact name, not on its level.

enum eUserLevel
{
    USER_LEVEL_NORMAL = 0,        // database users saved as normal users
    USER_LEVEL_ADMINISTRATOR = 1, // database administrators and the built-in "admin"
    USER_LEVEL_MAINTENANCE = 3,   // the built-in "KZTV"
    USER_LEVEL_SIMPLIFIED = 6,    // the built-in "user": the simplified workflow's windows
};

inline constexpr const char16_t* kSimplifiedUserName = u"user";
inline constexpr const char16_t* kAdministratorName = u"admin";
inline constexpr const char16_t* kMaintenanceName = u"KZTV";
