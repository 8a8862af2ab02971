// The whole vcl40 class library in one include. Everything lives in namespace vcl.
#pragma once
