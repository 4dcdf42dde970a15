// Anchor of the message-record library; the records live beside this file.
namespace TN::Network::Bodies { [[maybe_unused]] static const int anchor = 0; }
