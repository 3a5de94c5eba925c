#include "engine/prefs/PrefsStore.hpp"
