#pragma once

// The to-do repository belongs to the to-do module; the stores implement it from here.
#include "Todos/TodoRepository.h"
