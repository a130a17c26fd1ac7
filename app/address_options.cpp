/*
 * Defines the one shared message string, which starts out empty.
 */
#include "app/address_options.h"

std::string addressProblem;
