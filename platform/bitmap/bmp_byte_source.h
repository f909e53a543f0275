// Where the BMP reader takes its bytes from: a file opened read-only or a
// block of memory. Both know their size up front, so the reader can check
// every offset before it reads or allocates.
#pragma once

#include <cstddef>
#include <cstdint>

class BitmapByteSource {
 public:
  virtual ~BitmapByteSource() = default;
  // Returns the number of bytes the source holds.
  std::uint64_t Size() const { return m_Size; }
  // Copies `count` bytes from `offset` into `destination`; false when they are not all there.
  virtual bool ReadAt(std::uint64_t offset, void* destination, std::size_t count) const = 0;

 protected:
  std::uint64_t m_Size = 0;
};

// The bytes of a block of memory that the caller keeps alive.
class BitmapMemorySource final : public BitmapByteSource {
 public:
  BitmapMemorySource(const std::uint8_t* data, std::size_t size);
  bool ReadAt(std::uint64_t offset, void* destination, std::size_t count) const override;

 private:
  const std::uint8_t* m_Data;
};

// The bytes of a regular file (bmp_file_source_posix.cpp, or
// bmp_file_source_windows.cpp on Windows). Opening never blocks (a FIFO or device is
// refused, not waited on); anything but a regular file opens as not valid.
class BitmapFileSource final : public BitmapByteSource {
 public:
  explicit BitmapFileSource(const char* path);
  ~BitmapFileSource() override;
  BitmapFileSource(const BitmapFileSource&) = delete;
  BitmapFileSource& operator=(const BitmapFileSource&) = delete;
  // Returns whether the file is open and regular.
  bool IsValid() const { return m_File != NoFile; }
  bool ReadAt(std::uint64_t offset, void* destination, std::size_t count) const override;

 private:
  // The open file: a descriptor on POSIX, a handle on Windows, whose invalid
  // handle has the same value.
  static constexpr std::intptr_t NoFile = -1;
  std::intptr_t m_File = NoFile;
};
