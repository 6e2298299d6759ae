#pragma once

// The reminder repository belongs to the reminder module, beside the engine
// that uses it; the stores implement it from here.
#include "Reminders/ReminderRepository.h"
