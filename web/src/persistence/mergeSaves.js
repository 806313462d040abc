// Two copies of what the player owns meet: this browser's own copy, with the ids it changed
// since the save file last took a write (`unsent`), and the save file as it is now, perhaps
// written by another computer since. They are merged record by record, by id, so that no change
// of either side is lost: a record changed on one side only takes that side; a record changed on
// both keeps both, the file's as a copy under a fresh id.
import { isRecord } from "../rules/core/records.js";
import { textDigest } from "./digest.js";

export const OTHER_COMPUTER = " (other computer)";

const idOf = (record) => (isRecord(record) ? record.id : undefined);
const hasId = (record) => {
  const id = idOf(record);
  return (typeof id === "string" && id !== "") || Number.isFinite(id);
};
const idKey = (id) => `${typeof id}:${id}`;

/** The revision as one comparable text, or null when the record carries none that is valid. */
export function revisionKey(revision) {
  if (!isRecord(revision) || !Number.isInteger(revision.count) || revision.count < 1 || typeof revision.at !== "string") return null;
  return `${revision.count}@${revision.at}`;
}

const withoutRevision = (record) => {
  if (!isRecord(record) || !("revision" in record)) return record;
  const { revision, ...rest } = record;
  return rest;
};

/** Whether two records hold the same content, their revisions left aside. */
export const sameContent = (a, b) => a === b || JSON.stringify(withoutRevision(a)) === JSON.stringify(withoutRevision(b));

/** Whether two records are one version: the same revision, or (where either has none) the same content. */
export function sameVersion(a, b) {
  if (a === b) return true;
  const ka = revisionKey(a?.revision);
  const kb = revisionKey(b?.revision);
  if (ka !== null && kb !== null) return ka === kb;
  return sameContent(a, b);
}

const contentDigest = (record) => textDigest(JSON.stringify(withoutRevision(record)) ?? "");

/**
 * What the file held of a record, as the base of a change made here: its revision, or, for a
 * record written before records carried one, a digest of its content (so that changing such a
 * record here is not mistaken for a change on both sides). Null for no record.
 */
export function baseOfRecord(record) {
  if (!isRecord(record)) return null;
  if (revisionKey(record.revision) !== null) return record.revision;
  return { content: contentDigest(record) };
}

// Whether the file's record is still the one this browser last knew there.
const holdsBase = (fileRecord, base) => {
  if (!isRecord(base)) return false;
  if (typeof base.content === "string") return revisionKey(fileRecord?.revision) === null && contentDigest(fileRecord) === base.content;
  const kb = revisionKey(base);
  return kb !== null && kb === revisionKey(fileRecord?.revision);
};

// The member a record is shown by and its text: a treasure's own name before the generated one.
function titleOf(record, kind) {
  if (kind === "vault") {
    const member = typeof record.customName === "string" && record.customName.trim() ? "customName" : "name";
    const text = typeof record[member] === "string" && record[member].trim() ? record[member].trim() : "Unnamed treasure";
    return { member, text };
  }
  const text = typeof record.name === "string" && record.name.trim() ? record.name.trim() : "Unnamed character";
  return { member: "name", text };
}

/** The name the file's copy of a record changed on both sides is kept under. */
export function otherComputerName(record, kind) {
  const { member, text } = titleOf(record, kind);
  return { member, text: `${text}${OTHER_COMPUTER}` };
}

/**
 * Merges one list. Answers { list, unsent, conflicts, restored } where `unsent` is the map the
 * local copy keeps afterwards (what the file does not hold yet, each id with the revision the file
 * holds now, null where it holds none).
 */
function mergeList(kind, localList, fileList, touched, { now, makeId, browser }) {
  const local = Array.isArray(localList) ? localList : [];
  const file = Array.isArray(fileList) ? fileList : [];
  const unsentIn = isRecord(touched) ? touched : {};
  const isTouched = (id) => Object.hasOwn(unsentIn, String(id));
  const baseFor = (id) => unsentIn[String(id)];
  const fileById = new Map(file.filter(hasId).map((record) => [idKey(record.id), record]));
  const localIds = new Set(local.filter(hasId).map((record) => idKey(record.id)));

  const unsent = {};
  const conflicts = [];
  const restored = [];
  const result = [];
  const copies = new Map(); // id key of a kept record → its copy, placed right after it

  for (const record of local) {
    if (!hasId(record)) {
      result.push(record);
      continue;
    }
    const id = record.id;
    const theirs = fileById.get(idKey(id));
    if (theirs === undefined) {
      // Only here: added or changed here since the file last took it, or removed elsewhere.
      if (isTouched(id)) {
        result.push(record);
        unsent[String(id)] = null;
      }
      continue;
    }
    if (sameVersion(record, theirs)) {
      result.push(record);
      continue;
    }
    if (!isTouched(id)) {
      result.push(theirs);
      continue;
    }
    result.push(record);
    unsent[String(id)] = baseOfRecord(theirs);
    // The file's version written by a window of this same browser: ours is that one or later.
    const writtenHere = browser !== undefined && isRecord(theirs.revision) && theirs.revision.by === browser;
    if (holdsBase(theirs, baseFor(id)) || sameContent(record, theirs) || writtenHere) continue;
    // Changed on both sides: the file's version is kept beside ours.
    const copyId = makeId(kind);
    const { member, text } = otherComputerName(theirs, kind);
    const copy = { ...theirs, id: copyId, [member]: text, revision: { count: 1, at: now } };
    copies.set(idKey(id), copy);
    unsent[String(copyId)] = null;
    conflicts.push({ kind, id, copyId, name: text });
  }

  // Records only the file holds: added elsewhere, or removed here.
  const fileOnly = [];
  file.forEach((record, index) => {
    if (!hasId(record)) {
      fileOnly.push({ record, index });
      return;
    }
    if (localIds.has(idKey(record.id))) return;
    const id = record.id;
    if (isTouched(id)) {
      if (holdsBase(record, baseFor(id))) {
        // Removed here, unchanged there: it stays removed, and the next write removes it there.
        unsent[String(id)] = baseOfRecord(record);
        return;
      }
      restored.push({ kind, id, name: titleOf(record, kind).text });
    }
    fileOnly.push({ record, index });
  });

  // Each record only the file holds goes after the record the file has before it.
  const placed = [...result];
  for (const { record, index } of fileOnly) {
    let at = 0;
    for (let i = index - 1; i >= 0; i -= 1) {
      const before = file[i];
      const position = placed.findIndex((kept) => kept === before || (hasId(before) && hasId(kept) && idKey(kept.id) === idKey(before.id)));
      if (position >= 0) {
        at = position + 1;
        break;
      }
    }
    placed.splice(at, 0, record);
  }
  const list = [];
  for (const record of placed) {
    list.push(record);
    const copy = hasId(record) ? copies.get(idKey(record.id)) : undefined;
    if (copy) list.push(copy);
  }
  return { list, unsent, conflicts, restored };
}

// Two lists hold the same: the same ids in the same order, each the same version.
const sameList = (a, b) => a.length === b.length && a.every((record, i) => sameVersion(record, b[i]) && idOf(record) === idOf(b[i]));

/**
 * Merges this browser's copy of a folder with the save file.
 * `local`: { characters, vault } of this browser; `unsent`: { characters, vault } maps of the ids
 * changed here since the file last took a write, each with the revision the file held (null:
 * none); `file`: { characters, vault } as read from the file. `now`: the ISO time stamped on
 * copies; `makeId(kind)`: a fresh id ("character" or "vault"); `browser`: this browser's mark
 * (a record the file holds as a window of this browser wrote it is no change from elsewhere).
 * Answers { characters, vault, unsent, conflicts, restored, tookFromFile, localAhead }:
 * `tookFromFile` when the result is not the local copy (the page takes it in), `localAhead` when
 * it is not the file (the page writes it).
 */
export function mergeSaves({ local = {}, unsent = {}, file = {}, now = new Date().toISOString(), makeId, browser }) {
  const options = { now, makeId, browser };
  const characters = mergeList("character", local.characters, file.characters, unsent?.characters, options);
  const vault = mergeList("vault", local.vault, file.vault, unsent?.vault, options);
  const localLists = [Array.isArray(local.characters) ? local.characters : [], Array.isArray(local.vault) ? local.vault : []];
  const fileLists = [Array.isArray(file.characters) ? file.characters : [], Array.isArray(file.vault) ? file.vault : []];
  const merged = [characters.list, vault.list];
  return {
    characters: characters.list,
    vault: vault.list,
    unsent: { characters: characters.unsent, vault: vault.unsent },
    conflicts: [...characters.conflicts, ...vault.conflicts],
    restored: [...characters.restored, ...vault.restored],
    tookFromFile: !merged.every((list, i) => sameList(list, localLists[i])),
    localAhead: !merged.every((list, i) => sameList(list, fileLists[i])),
  };
}

/** The sentence that tells the player what a merge kept twice, or null when it kept nothing twice. */
export function conflictNotice(conflicts) {
  if (!Array.isArray(conflicts) || conflicts.length === 0) return null;
  const names = conflicts.map((conflict) => `"${conflict.name}"`).join(", ");
  const one = conflicts.length === 1;
  return `${one ? "A record was" : `${conflicts.length} records were`} changed both here and on another computer since the save file was last written here. Both versions were kept: the other computer's as ${names}.`;
}
