// The whole vcl40 class library in one include. Everything lives in namespace vcl.
#pragma once

#include "core/ClassBuilder.h"
#include "core/ClassInfo.h"
#include "core/ClassRegistry.h"
#include "core/Component.h"
#include "core/Dispatch.h"
#include "core/Events.h"
#include "core/Exceptions.h"
#include "core/Filer.h"
#include "core/Object.h"
#include "core/Persistent.h"
#include "core/Properties.h"
#include "core/Set.h"
#include "core/Stream.h"
#include "core/Strings.h"
#include "core/TypeInfo.h"
