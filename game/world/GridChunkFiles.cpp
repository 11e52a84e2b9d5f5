// The chunk's two files: the binary chunk file with its layers and the
// data-map file of the entities that stood in it (".dm" beside it).
#include "framework/platform/Logging.h"
#include "framework/Utilities.h"
#include "game/world/ChunkFile.h"
#include "game/world/ChunkWorld.h"
#include "game/world/GridChunkMarchingCubes.h"

namespace grelk {

std::string GridChunkMarchingCubes::getChunkFilePath() const {
  return m_World ? m_World->getChunkFilePath(m_ChunkIndex) : std::string();
}

std::string GridChunkMarchingCubes::getEntityFilePath() const {
  const std::string chunkFile = getChunkFilePath();
  return chunkFile.empty() ? chunkFile : chunkFile + ".dm";
}

bool GridChunkMarchingCubes::saveChunk(const EntityList& entities) {
  if (!m_FilesRead) {
    // Created but never loaded or generated: the stored files hold data
    // this chunk does not have.
    return false;
  }
  const std::string entityFile = getEntityFilePath();
  // A file that was there but could not be read is left as it is.
  if (!entityFile.empty() && m_EntityFileReplaceable) {
    if (entities.empty() && m_KeptRecords.empty()) {
      if (framework::fileExists(entityFile.c_str())) framework::removeFile(entityFile.c_str());
    } else if (!m_World->saveChunkEntities(entityFile, entities, m_KeptRecords)) {
      GRELK_ERROR("Could not save the entities of chunk " << m_ChunkIndex << " to " << entityFile);
    }
  }
  return saveTerrain();
}

bool GridChunkMarchingCubes::saveTerrain() {
  if (!m_Dirty || !m_FilesRead) return false;
  const std::string path = getChunkFilePath();
  if (path.empty()) return false;
  const auto image = encodeChunkFile(m_Ready, m_TerrainGrid.get(), m_SecondGrid.get(), m_BlockGrid.get(),
                                     m_LowerGrid.get());
  if (!writeChunkFile(path, image)) return false;  // stays dirty: the next save tries again
  m_Dirty = false;
  return true;
}

bool GridChunkMarchingCubes::loadChunk() {
  m_FilesRead = true;
  if (!m_World) return false;
  LoadedEntityRecords records = m_World->loadChunkEntities(getEntityFilePath(), getProcessing());
  // Records this build made nothing of go back into the file at the save.
  m_KeptRecords = std::move(records.kept);
  m_EntityFileReplaceable = records.fileReplaceable;
  bringBackEntities(records.entities);

  ChunkFileContents contents;
  if (loadChunkFile(getChunkFilePath(), contents) != ChunkFileLoad::Loaded) return false;
  applyFileContents(contents);
  return true;
}

void GridChunkMarchingCubes::applyFileContents(const ChunkFileContents& contents) {
  m_Ready = contents.ready;
  if (contents.hasTerrain) {
    prepareTerrainGrid();
    for (int i = 0; i < kSampleCount; ++i) (*m_TerrainGrid)[i].w = contents.terrain[i];
  }
  if (contents.hasSecond) {
    createSecondGrid();
    for (int i = 0; i < kSampleCount; ++i) (*m_SecondGrid)[i].w = contents.second[i];
  }
  if (contents.hasBlocks) {
    createBlockGrid();
    for (int i = 0; i < kBlockCount; ++i) (*m_BlockGrid)[i].type = contents.blocks[i];
  }
  if (contents.hasLower) {
    createLowerGrid();
    for (int i = 0; i < kSampleCount; ++i) (*m_LowerGrid)[i].w = contents.lower[i];
  }
}

}  // namespace grelk
