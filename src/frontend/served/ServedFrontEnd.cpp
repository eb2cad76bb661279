/*
 * Carries a game over one packet socket: screens, texts and sounds go out, and the packets that
 * come in become keys, view requests or walks. Typed keys and walks share one queue, which readKey
 * and pollKey empty. A failed send only marks the socket as gone; the stop is thrown by receive,
 * which every wait, poll and checkStop goes through.
 */
#include "frontend/served/ServedFrontEnd.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>

#include "platform/MapWalk.h"

namespace seneschal {

bool ServedFrontEnd::available(int fd, std::string& error) {
    int type = 0;
    socklen_t length = sizeof type;
    // A sequenced socket keeps packet boundaries, so one recv yields one whole packet. The call
    // also fails on a closed descriptor or one that is no socket.
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET) {
        error = "a served game is started by seneschal serve alone (descriptor " +
                std::to_string(fd) + " is not its socket)";
        return false;
    }
    return true;
}

std::unique_ptr<ServedFrontEnd> ServedFrontEnd::open(const TextDisplay& display, int fd) {
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<ServedFrontEnd>(new ServedFrontEnd(display, fd));
}

ServedFrontEnd::ServedFrontEnd(const TextDisplay& display, int fd) : display_(display), fd_(fd) {}

ServedFrontEnd::~ServedFrontEnd() {
    close();
}

void ServedFrontEnd::close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close, such as the destructor's, do nothing; from here on send drops its
    // packets and receive throws.
    fd_ = -1;
}

void ServedFrontEnd::send(std::span<const uint8_t> packet) {
    if (fd_ < 0 || gone_ || packet.empty()) return;
    for (;;) {
        // Without MSG_NOSIGNAL, writing to a socket whose other end has closed would raise SIGPIPE
        // and by default end the process.
        const ssize_t n = ::send(fd_, packet.data(), packet.size(), MSG_NOSIGNAL);
        if (n >= 0) return;
        if (errno != EINTR) {
            gone_ = true;
            return;
        }
    }
}

void ServedFrontEnd::sendText(uint8_t kind, std::string_view text, std::string& last) {
    // Callers may set the same text again and again; only a change costs a packet.
    if (text == last) return;
    last = text;
    const std::string packet = textPacket(kind, text);
    send({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()});
}

void ServedFrontEnd::setHeading(std::string_view heading) {
    sendText(kHeadingPacket, heading, heading_);
}

void ServedFrontEnd::setHint(std::string_view hint) {
    sendText(kHintPacket, hint, hint_);
}

void ServedFrontEnd::setWarning(std::string_view text) {
    sendText(kWarningPacket, text, warning_);
}

void ServedFrontEnd::checkStop() {
    receive(false);
}

void ServedFrontEnd::present() {
    send(encodeScreen(display_, shown_, packet_));
}

void ServedFrontEnd::Tones::play(double hz, double seconds) {
    // Both numbers travel as 16 bits, low byte first: 440 Hz for 0.25 s gives 440 and 250, sent as
    // B8 01 FA 00 after the kind.
    const auto pitch = static_cast<uint16_t>(std::clamp(std::lround(hz), 0L, 65535L));
    const auto ms = static_cast<uint16_t>(std::clamp(std::lround(seconds * 1000), 0L, 65535L));
    const uint8_t packet[5] = {kTonePacket, static_cast<uint8_t>(pitch & 0xFF),
                               static_cast<uint8_t>(pitch >> 8), static_cast<uint8_t>(ms & 0xFF),
                               static_cast<uint8_t>(ms >> 8)};
    owner_.send(packet);
}

uint8_t ServedFrontEnd::readKey() {
    for (;;) {
        // After a view the loop starts over, so the game's own screen is presented again before a
        // key is taken.
        if (runAskedView()) continue;
        present();
        if (const std::optional<uint8_t> key = queue_.pop()) return *key;
        // May return without a key, when the packet was a view request or an unusable click; the
        // loop then looks again.
        receive(true);
    }
}

std::optional<uint8_t> ServedFrontEnd::pollKey() {
    receive(false);
    return queue_.pop();
}

void ServedFrontEnd::receive(bool wait) {
    if (gone_ || fd_ < 0) throw ServedStop{SIGHUP};
    // Packets stay in the socket while the queue has no room for them.
    while (queue_.room() >= kLongestPagePacket) {
        pollfd ready{fd_, POLLIN, 0};
        const int n = ::poll(&ready, 1, wait ? -1 : 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ServedStop{SIGHUP};
        if (n == 0) return;
        // One byte longer than the longest packet, so that an overlong one still measures too long
        // instead of being cut to a valid length.
        std::array<uint8_t, kLongestPagePacket + 1> packet{};
        const ssize_t got = ::recv(fd_, packet.data(), packet.size(), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            gone_ = true;
            throw ServedStop{SIGHUP};  // the page or the server has gone
        }
        take(std::span(packet).first(static_cast<size_t>(got)));
        // Only the first packet is waited for; the rest are taken if already there.
        wait = false;
    }
}

void ServedFrontEnd::take(std::span<const uint8_t> bytes) {
    const std::optional<PagePacket> packet = readPagePacket(bytes);
    if (!packet) return;  // the server passes none such: nothing is made of it
    if (packet->kind == PagePacket::Kind::keys) {
        // As many places as receive made sure were free in the queue, so the keys fit.
        std::array<uint8_t, kLongestPagePacket> keys{};
        const size_t n = keysOfText(packet->text, keys);
        (void)queue_.pushAll(std::span(keys).first(n));
    } else if (packet->kind == PagePacket::Kind::view) {
        // Only noted here: readKey shows the view on its next round. Other function keys are
        // ignored.
        if (const std::optional<ViewKey> view = viewKeyOf(packet->functionKey)) askForView(*view);
    } else if (packet->kind == PagePacket::Kind::click) {
        // A walk starts from where the cursor waits: not while keys are on their way.
        const std::optional<CommandWait>& wait = display_.commandWait();
        // The click is dropped, not kept for later.
        if (!wait || !queue_.empty()) return;
        WalkKeys walk{};
        const size_t n = walkKeys(*wait, packet->row, packet->col, walk);
        (void)queue_.pushAll(std::span(walk).first(n));
    }
}

}  // namespace seneschal
