#pragma once

#include <QString>

// A link to the server that stalls without closing: while it lives, an nftables table of the
// current network namespace drops every TCP packet to and from the port, as a cut cable or a
// dead switch would, so neither side is told. Dropped, not refused: no reset reaches either end.
class LinkStall
{
public:
    explicit LinkStall(int port);
    ~LinkStall();
    LinkStall(const LinkStall &) = delete;
    LinkStall &operator=(const LinkStall &) = delete;

    // Whether the table is in place; nft's complaint on the test's output when not.
    bool active() const { return m_active; }

private:
    bool m_active = false;
};
