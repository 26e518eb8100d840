#pragma once

// The public interface of the Regrava curve-fitting library: its exported classes.
#include "regrava/CExpFitting.h"
#include "regrava/CFitting.h"
#include "regrava/CInvertLogisticFit.h"
#include "regrava/CLeastSquare.h"
#include "regrava/CLnFitting.h"
#include "regrava/CLogisticFit.h"
#include "regrava/CPowerFitting.h"
