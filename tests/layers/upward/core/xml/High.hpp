#pragma once
#include "core/text/Low.hpp"
