// The page's own copy of a save folder as local storage holds it, for tests: seeded from plain
// lists, and read back into them (the folder is found from its index key).
export const TEST_FOLDER = "folder_tests_0001";

const INDEX = /^vaelmoor_folder_([A-Za-z0-9_-]+)$/;
const base = (folder) => `vaelmoor_folder_${folder}`;

/** The keys and texts of a folder's copy holding these lists (and history steps, oldest first). */
export function seedCopy({ characters = [], vault = [], activeId = null, unsent, history } = {}, folder = TEST_FOLDER) {
  const items = {};
  for (const record of characters) items[`${base(folder)}_c_${record.id}`] = JSON.stringify(record);
  for (const entry of vault) items[`${base(folder)}_v_${entry.id}`] = JSON.stringify(entry);
  items[base(folder)] = JSON.stringify({
    version: 2, order: characters.map((c) => String(c.id)), vault: vault.map((e) => String(e.id)),
    activeId, path: null, unsent: unsent ?? { characters: {}, vault: {} },
  });
  if (history) {
    let n = 1;
    const names = { undo: [], redo: [], next: 1 };
    for (const side of ["undo", "redo"]) {
      for (const change of history[side] ?? []) {
        items[`${base(folder)}_h_${n}`] = JSON.stringify(change);
        names[side].push(n++);
      }
    }
    names.next = n;
    items[`${base(folder)}_history`] = JSON.stringify(names);
  }
  return items;
}

const itemsOf = (source) => {
  if (source && typeof source.getItem === "function") {
    const all = {};
    for (let i = 0; i < source.length; i += 1) all[source.key(i)] = source.getItem(source.key(i));
    return all;
  }
  return source;
};

const isIndex = (text) => {
  try {
    const data = JSON.parse(text);
    return data?.version === 2 && Array.isArray(data.order);
  } catch {
    return false;
  }
};

/** The folders whose copy the storage (or a snapshot of it) holds (found by their index keys). */
export const foldersIn = (source) =>
  Object.entries(itemsOf(source)).filter(([key, text]) => INDEX.test(key) && isIndex(text)).map(([key]) => INDEX.exec(key)[1]);

/**
 * A folder's copy read back: { folder, characters, vault, activeId, unsent, history: { undo, redo } },
 * null when there is none. Without `folder`, the one folder the storage holds.
 */
export function readCopy(source, folder) {
  const items = itemsOf(source);
  const found = folder ?? foldersIn(items)[0];
  if (!found || items[base(found)] === undefined) return null;
  const index = JSON.parse(items[base(found)]);
  const read = (key) => (items[key] === undefined ? undefined : JSON.parse(items[key]));
  const names = read(`${base(found)}_history`) ?? { undo: [], redo: [] };
  return {
    folder: found,
    characters: index.order.map((id) => read(`${base(found)}_c_${id}`)).filter(Boolean),
    vault: index.vault.map((id) => read(`${base(found)}_v_${id}`)).filter(Boolean),
    activeId: index.activeId,
    unsent: index.unsent,
    history: { undo: names.undo.map((n) => read(`${base(found)}_h_${n}`)), redo: names.redo.map((n) => read(`${base(found)}_h_${n}`)) },
  };
}

/** Records without the revision the store stamps on them (for comparing with what a test wrote). */
export const withoutRevisions = (list) => list.map(({ revision, ...rest }) => rest);
