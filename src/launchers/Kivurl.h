// Unit Kivurl: the URL launcher (TKIVURL), package kiv_url.
#pragma once

#include <vcl/vcl.h>

#include "packages/UnitInit.h"

namespace kiv {

/// The scheme put in front of the address.
enum TKIVURLType { kivFile, /**< file:// */ kivFtp, /**< ftp:// */ kivGopher, /**< gopher:// */ kivHttp, /**< http:// (default) */ kivHttps, /**< https:// */ kivMailto, /**< mailto: */ kivNews, /**< news: */ kivTelnet, /**< telnet: */ kivWais /**< wais: */ };
VCL_ENUM_TYPE(TKIVURLType, "kivFile", "kivFtp", "kivGopher", "kivHttp", "kivHttps", "kivMailto", "kivNews",
              "kivTelnet", "kivWais")

/// The prefix Execute puts in front of URL for each scheme ("http://", "mailto:", ...).
const char* URLPrefix(TKIVURLType type);

/// A non-visual component that hands an address to the desktop's opener (vcl::ShellExecute): the
/// prefix of URLType followed by URL, exactly as stored (nothing is trimmed, encoded or checked;
/// a scheme already in URL is prefixed again). The address is passed whole, whatever its length,
/// as one argument of the opener; no shell sees it.
class TKIVURL : public vcl::TComponent {
    VCL_CLASS(TKIVURL, vcl::TComponent)
public:
    /// Creates the component with an empty URL and URLType kivHttp.
    explicit TKIVURL(vcl::TComponent* AOwner);

    /// The address after the scheme prefix, exactly as stored.
    const std::string& URL() const { return url_; }
    /// Sets URL.
    void SeTKIVURL(const std::string& value);
    /// The scheme put in front of URL (default kivHttp).
    TKIVURLType URLType() const { return urlType_; }
    /// Sets URLType.
    void SeTKIVURLType(TKIVURLType value);

    /// The address Execute hands over: URLPrefix(URLType) + URL.
    std::string Address() const;
    /// Opens the address with SW_SHOWNOACTIVATE; true when the opener took it (a result above
    /// 32). An empty URL returns false without calling the opener. Failures are not raised.
    bool Execute();

private:
    std::string url_;
    TKIVURLType urlType_ = kivHttp;
};

} // namespace kiv

/// The unit routines, reached through the package frame (src/frame/README.md).
namespace kiv::Kivurl {
void Initialization(); ///< run-once: registers the unit's classes, then its start-up work
void Finalization();   ///< run-once: the unit's shut-down work, then unregisters its classes
void Register();       ///< design time: puts the unit's classes on the palette page "Brantwick"
const vcl::TUnitInit& UnitState(); ///< the unit's run-once state: its initialisation counter and how often its start-up work has run
} // namespace kiv::Kivurl
