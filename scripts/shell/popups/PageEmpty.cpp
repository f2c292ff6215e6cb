#include "shell/popups/PageEmpty.h"
