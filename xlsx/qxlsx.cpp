#include "qxlsx.h"
