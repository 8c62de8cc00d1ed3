// Documents pass only between processes of one user: the other end of a
// local socket is known by what the kernel recorded of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "door/SocketPeer.h"

namespace {

TEST(SocketPeer, AProcessOfTheSameUserIsKnownAsSuch) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const SocketPeer peer(ends[0]);
    EXPECT_TRUE(peer.isThisUser());
    EXPECT_EQ(peer.pid(), ::getpid());
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(SocketPeer, WhatTheKernelDoesNotVouchForIsNoProcessOfTheUsers) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    for (const int fd : {-1, pipeEnds[0]}) {
        const SocketPeer peer(fd);
        EXPECT_FALSE(peer.isThisUser()) << fd;
        EXPECT_EQ(peer.pid(), 0) << fd;
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// The end a process of another user made (as root can make one for it).
TEST(SocketPeer, AProcessOfAnotherUserIsNot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a process of another user";
    int listening[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, listening), 0);
    // A pair made by the other user: its credentials are of that user, and
    // it passes one end back over a socket of ours.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int made[2];
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0 ||
            ::socketpair(AF_UNIX, SOCK_STREAM, 0, made) != 0)
            ::_exit(1);
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        *reinterpret_cast<int*>(CMSG_DATA(header)) = made[0];
        ::_exit(::sendmsg(listening[1], &message, 0) == 1 ? 0 : 1);
    }
    ::close(listening[1]);
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // Ends when the child has sent, or has ended without.
    const ssize_t got = ::recvmsg(listening[0], &message, MSG_CMSG_CLOEXEC);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1);
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    ASSERT_NE(header, nullptr);
    const int theirs = *reinterpret_cast<const int*>(CMSG_DATA(header));
    const SocketPeer peer(theirs);
    EXPECT_FALSE(peer.isThisUser());
    EXPECT_EQ(peer.pid(), child);
    ::close(theirs);
    ::close(listening[0]);
}

} // namespace
