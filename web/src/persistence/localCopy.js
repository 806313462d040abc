// The page's own copy of one save folder in local storage, in pieces: an index key (the roster's
// order, the vault's order, the active id, the folder's path, the changes the file has not
// confirmed yet) and one key per character and per vault entry. A write stores the keys whose
// records changed and nothing else: records are known by identity, and a record this page wrote
// or read is never serialised again.
import { localStore } from "./pageStore.js";

export const FOLDER_PREFIX = "vaelmoor_folder_";
export const COPY_VERSION = 2;
export const indexKey = (folder) => `${FOLDER_PREFIX}${folder}`;
export const characterKey = (folder, id) => `${indexKey(folder)}_c_${id}`;
export const vaultEntryKey = (folder, id) => `${indexKey(folder)}_v_${id}`;

export const emptyUnsent = () => ({ characters: {}, vault: {} });

// Each record's JSON text, made once per record object; the save body is assembled from them.
const texts = new WeakMap();

/** A record's JSON text (JSON.stringify's), made once per record object. */
export function recordText(record) {
  if (record === null || typeof record !== "object") return JSON.stringify(record ?? null);
  let text = texts.get(record);
  if (text === undefined) {
    text = JSON.stringify(record);
    texts.set(record, text);
  }
  return text;
}

// What this page knows to be stored, per storage and folder: the record under each id, and the
// index's texts, so an unchanged index or list is not written again.
const known = new WeakMap();
const noStorage = {};
function knownFor(folder) {
  const store = localStore() ?? noStorage;
  let byFolder = known.get(store);
  if (!byFolder) {
    byFolder = new Map();
    known.set(store, byFolder);
  }
  let state = byFolder.get(folder);
  if (!state) {
    state = { characters: new Map(), vault: new Map(), indexText: null, order: null, orderJson: "[]", vaultOrder: null, vaultJson: "[]" };
    byFolder.set(folder, state);
  }
  return state;
}

const idList = (value) => (Array.isArray(value) ? value.filter((id) => typeof id === "string" || typeof id === "number").map(String) : []);
const isPlainObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);

function unsentOf(value) {
  const side = (map) => (isPlainObject(map) ? { ...map } : {});
  return isPlainObject(value) ? { characters: side(value.characters), vault: side(value.vault) } : emptyUnsent();
}

/**
 * The folder's index as stored: { order, vault, activeId, path, unsent, fileStamp } (`fileStamp`:
 * the save file as a window of this browser last wrote or read it), null when there is
 * none, `{ unreadable: text }` when its text is not an index.
 */
export function readIndex(folder) {
  const text = localStore().getItem(indexKey(folder));
  if (text === null || text === undefined) return null;
  let data;
  try {
    data = JSON.parse(text);
  } catch {
    return { unreadable: text };
  }
  if (!isPlainObject(data) || data.version !== COPY_VERSION || !Array.isArray(data.order)) return { unreadable: text };
  const state = knownFor(folder);
  state.indexText = text;
  return {
    order: idList(data.order),
    vault: idList(data.vault),
    activeId: typeof data.activeId === "string" ? data.activeId : null,
    path: typeof data.path === "string" ? data.path : null,
    unsent: unsentOf(data.unsent),
    fileStamp: isPlainObject(data.fileStamp) ? data.fileStamp : null,
  };
}

export const hasCopy = (folder) => {
  try {
    return localStore().getItem(indexKey(folder)) !== null;
  } catch {
    return false;
  }
};

// The records under `ids`, the unchanged ones as the very objects read or written before.
// Texts that are not records are answered in `unreadable`, each with its key.
function readRecords(ids, keyOf, map, unreadable, kind) {
  const store = localStore();
  const records = [];
  for (const id of ids) {
    const key = keyOf(id);
    const text = store.getItem(key);
    if (text === null || text === undefined) continue;
    const cached = map.get(id);
    if (cached && texts.get(cached) === text) {
      records.push(cached);
      continue;
    }
    let record;
    try {
      record = JSON.parse(text);
    } catch {
      record = undefined;
    }
    if (!isPlainObject(record)) {
      unreadable.push({ kind, id, key, text });
      continue;
    }
    texts.set(record, text);
    map.set(id, record);
    records.push(record);
  }
  return records;
}

/**
 * The folder's copy: { characters, vault, activeId, path, unsent, unreadable: [{ kind, id, key,
 * text }] }, or null when this storage holds none (or its index cannot be read: `unreadableIndex`).
 */
export function readCopy(folder) {
  const index = readIndex(folder);
  if (!index) return null;
  if (index.unreadable !== undefined) return { unreadableIndex: index.unreadable };
  const state = knownFor(folder);
  const unreadable = [];
  const characters = readRecords(index.order, (id) => characterKey(folder, id), state.characters, unreadable, "character");
  const vault = readRecords(index.vault, (id) => vaultEntryKey(folder, id), state.vault, unreadable, "vault");
  state.order = null;
  state.orderJson = JSON.stringify(index.order);
  state.vaultOrder = null;
  state.vaultJson = JSON.stringify(index.vault);
  return { characters, vault, activeId: index.activeId, path: index.path, unsent: index.unsent, fileStamp: index.fileStamp, unreadable };
}

/** Forgets one stored record (an unreadable one kept aside elsewhere). */
export function dropRecordKey(key) {
  try {
    localStore().removeItem(key);
  } catch {
    // Nothing more can be done where storage refuses even this.
  }
}

// Stores the records of `list` that differ from the stored ones; answers the ids stored before
// that the list no longer holds. `written` collects [key, text before] for an undo of the write.
function storeRecords(list, map, keyOf, written) {
  const store = localStore();
  const seen = new Set();
  for (const record of list) {
    const id = String(record?.id);
    seen.add(id);
    const before = map.get(id);
    if (before === record) continue;
    const text = recordText(record);
    if (before === undefined || texts.get(before) !== text) {
      const key = keyOf(id);
      // What the key held, read from storage: this page may not have known it.
      written?.push([key, store.getItem(key), id, before]);
      store.setItem(key, text);
    }
    map.set(id, record);
  }
  return [...map.keys()].filter((id) => !seen.has(id));
}

function idsJson(state, list, which) {
  const listKey = which === "characters" ? "order" : "vaultOrder";
  const jsonKey = which === "characters" ? "orderJson" : "vaultJson";
  if (state[listKey] !== list) {
    state[listKey] = list;
    state[jsonKey] = JSON.stringify(list.map((record) => String(record?.id)));
  }
  return state[jsonKey];
}

/**
 * Writes the folder's copy: the changed records of `characters` and `vault` (either may be left
 * out: unchanged), then the index when it changed, then the removal of records no longer held.
 * Throws like setItem when storage refuses a key; with `allOrNothing` the keys written by this
 * call are taken back first.
 */
export function writeCopy(folder, { characters, vault, activeId = null, path = null, unsent = emptyUnsent(), fileStamp = null }, { allOrNothing = false } = {}) {
  const store = localStore();
  const state = knownFor(folder);
  const written = allOrNothing ? [] : null;
  const saved = { orderJson: state.orderJson, order: state.order, vaultJson: state.vaultJson, vaultOrder: state.vaultOrder };
  let goneCharacters = [];
  let goneVault = [];
  try {
    if (characters) goneCharacters = storeRecords(characters, state.characters, (id) => characterKey(folder, id), written);
    if (vault) goneVault = storeRecords(vault, state.vault, (id) => vaultEntryKey(folder, id), written);
    const order = characters ? idsJson(state, characters, "characters") : state.orderJson;
    const vaultOrder = vault ? idsJson(state, vault, "vault") : state.vaultJson;
    const indexText = `{"version":${COPY_VERSION},"order":${order},"vault":${vaultOrder},"activeId":${JSON.stringify(activeId ?? null)},` +
      `"path":${JSON.stringify(path ?? null)},"unsent":${JSON.stringify(unsent)}` +
      `${fileStamp ? `,"fileStamp":${JSON.stringify({ size: fileStamp.size, modified: fileStamp.modified })}` : ""}}`;
    if (indexText !== state.indexText) {
      store.setItem(indexKey(folder), indexText);
      state.indexText = indexText;
    }
  } catch (error) {
    if (written) {
      for (const [key, before, id, record] of written.reverse()) {
        const map = key.startsWith(`${indexKey(folder)}_c_`) ? state.characters : state.vault;
        try {
          if (before === null) store.removeItem(key);
          else store.setItem(key, before);
        } catch {
          // The key keeps the newer text; the index still names what it named.
        }
        if (record === undefined) map.delete(id);
        else map.set(id, record);
      }
      Object.assign(state, saved);
    }
    throw error;
  }
  for (const id of goneCharacters) {
    store.removeItem(characterKey(folder, id));
    state.characters.delete(id);
  }
  for (const id of goneVault) {
    store.removeItem(vaultEntryKey(folder, id));
    state.vault.delete(id);
  }
}

/** True when `key` belongs to the copy of `folder` (its index, a character, a vault entry). */
export function keyOfCopy(folder, key) {
  if (typeof key !== "string") return null;
  const base = indexKey(folder);
  if (key === base) return "index";
  if (key.startsWith(`${base}_c_`)) return "character";
  if (key.startsWith(`${base}_v_`)) return "vault";
  if (key.startsWith(`${base}_h`)) return "history";
  return null;
}
