// Which copy wins, record by record: the page's own copy of a folder against the folder's file.
const sameRevision = (a, b) => a && b && a.count === b.count && a.at === b.at;
const withoutRevision = (record) => {
  const { revision, ...rest } = record ?? {};
  return JSON.stringify(rest);
};
export const sameContent = (a, b) => withoutRevision(a) === withoutRevision(b);

function mergeList(kind, local, touchedMap, file, makeId, conflicts, kept) {
  const fileById = new Map(file.map((record) => [String(record.id), record]));
  const localById = new Map(local.map((record) => [String(record.id), record]));
  const touched = (id) => Object.prototype.hasOwnProperty.call(touchedMap, id);
  const baseHeld = (id) => {
    const base = touchedMap[id];
    const theirs = fileById.get(id);
    if (base === null) return theirs === undefined;
    return theirs !== undefined && sameRevision(theirs.revision, base);
  };
  const result = [];
  const extra = [];
  for (const record of local) {
    const id = String(record.id);
    const theirs = fileById.get(id);
    if (theirs === undefined) {
      if (touched(id)) result.push(record);
      continue;
    }
    if (sameRevision(record.revision, theirs.revision) || (!record.revision && !theirs.revision && sameContent(record, theirs))) result.push(record);
    else if (!touched(id)) result.push(theirs);
    else if (baseHeld(id)) result.push(record);
    else {
      result.push(record);
      const copyId = makeId(kind);
      const name = `${theirs.name ?? "Item"} (other computer)`;
      extra.push({ ...theirs, id: copyId, name });
      conflicts.push({ kind, id, copyId, name });
    }
  }
  for (const record of file) {
    const id = String(record.id);
    if (localById.has(id)) continue;
    if (touched(id) && baseHeld(id)) continue;
    result.push(record);
    kept.push(id);
  }
  return [...result, ...extra];
}

/** Merges a folder's local copy with its file by id; nothing touched on either side is lost. */
export function mergeSaves({ local, unsent = {}, file, makeId }) {
  const conflicts = [];
  const keptFromFile = [];
  const characters = mergeList("character", local.characters ?? [], unsent.characters ?? {}, file.characters ?? [], makeId, conflicts, keptFromFile);
  const vault = mergeList("vault", local.vault ?? [], unsent.vault ?? {}, file.vault ?? [], makeId, conflicts, keptFromFile);
  const differs = (a, b) => a.length !== b.length || a.some((record, index) => record !== b[index]);
  return {
    characters, vault, conflicts, keptFromFile,
    tookFromFile: differs(characters, local.characters ?? []) || differs(vault, local.vault ?? []),
    localAhead: differs(characters, file.characters ?? []) || differs(vault, file.vault ?? []),
  };
}
