// The portable save file beside the executable, mirrored after every write, and the keeping of
// unreadable character text before anything replaces it.
import { tell } from "../rules/core/ask.js";
import { HOST_UNREACHABLE_REASON, OTHER_FOLDER_REASON, reportFileProblem, reportFileWritten } from "./saveStatus.js";
import { fileTakenInCount, knownFileStamp, noteFileStamp } from "./fileStamp.js";
import { mayWriteToFile } from "./folderIdentity.js";
import { SAVE_FILE_NAME, UNREADABLE_CHARACTERS_PREFIX, localStore } from "./pageStore.js";
import { recordText } from "./localCopy.js";

// ---------------------------------------------------------------------------------------------
// The portable save file: one promise queue per page, each POST of the full save starting only
// after the previous one settled. Every reply is read: the player is told while the file cannot
// be written, and a body the file took is confirmed to its sender.

let fileQueue = Promise.resolve();
let requested = 0;
let settled = 0;

// The boot page's heartbeat tells the page each time the program answers.
export const HOST_ANSWERED_EVENT = "vaelmoor-host-answered";

// The newest save that found the program gone. It carries the whole save, so sending it again
// as soon as the program answers brings the file up to date without waiting for another change.
let waitingBody = null;
let listeningOn = null;

function resendAfterOutage() {
  // A write still on its way carries the same changes or newer ones.
  if (!waitingBody || settled !== requested) return;
  const { body, confirmed, builtAt } = waitingBody;
  waitingBody = null;
  queuePost(body, confirmed, builtAt);
}

function listenForHost() {
  const target = globalThis.window;
  if (!target || listeningOn === target || typeof target.addEventListener !== "function") return;
  listeningOn = target;
  target.addEventListener(HOST_ANSWERED_EVENT, resendAfterOutage);
}

function queuePost(body, confirmed, builtAt = fileTakenInCount()) {
  const number = ++requested;
  fileQueue = fileQueue
    .then(() => postSave(body, confirmed, builtAt))
    .catch((error) => console.warn(`Could not update ${SAVE_FILE_NAME}`, error))
    .finally(() => {
      settled = number;
    });
}

async function replyReason(response) {
  try {
    const reply = await response.json();
    if (reply && typeof reply.error === "string" && reply.error) return reply.error;
  } catch {
    // Not JSON: say what the status was.
  }
  return `the program answered with status ${response.status}`;
}

async function postSave(body, confirmed, builtAt, attempt = 1) {
  if (!(await mayWriteToFile())) {
    // Another folder's program answers: this folder's copy waits for its own.
    reportFileProblem(OTHER_FOLDER_REASON);
    waitingBody = { body, confirmed, builtAt };
    listenForHost();
    return;
  }
  // The file changed outside since this body was built (perhaps seen by the look just taken), and
  // the page took that in: the merge sends what the page holds now.
  if (builtAt !== fileTakenInCount()) return;
  // The file this body replaces, as the page last saw it: the program refuses the write when
  // someone else wrote the file since, however short ago.
  const expected = knownFileStamp();
  const headers = { "Content-Type": "application/json" };
  if (expected) headers["X-Save-Expect"] = `${expected.size}:${expected.modified}`;
  let response;
  try {
    response = await globalThis.fetch("/__app_save", {
      method: "POST",
      headers,
      body,
    });
  } catch (error) {
    console.warn(`Could not update ${SAVE_FILE_NAME}`, error);
    reportFileProblem(HOST_UNREACHABLE_REASON);
    waitingBody = { body, confirmed, builtAt };
    listenForHost();
    return;
  }
  waitingBody = null;
  if (response.status === 409) {
    // Written outside just now: the look at the file takes it in and the merge sends its own
    // result. Where there was nothing to take in (another window of this browser wrote it, and
    // this page knows that write now), this body goes again, once.
    await mayWriteToFile();
    if (attempt === 1 && builtAt === fileTakenInCount()) await postSave(body, confirmed, builtAt, 2);
    return;
  }
  if (!response.ok) {
    reportFileProblem(await replyReason(response));
    return;
  }
  let reply = null;
  try {
    reply = await response.json();
  } catch {
    // An answer without members still says the file took the body.
  }
  // The stamp of the file as written: the page's own write is no outside change.
  // (The sender notes it with what the body held, so that it reaches the folder's index too.)
  if (confirmed) confirmed(reply);
  else noteFileStamp(reply);
  reportFileWritten();
}

const activeMember = (activeCharacterId) =>
  activeCharacterId === undefined ? "" : `,"activeCharacterId":${JSON.stringify(activeCharacterId)}`;
const folderMember = (folderId) => (folderId === undefined || folderId === null ? "" : `,"folderId":${JSON.stringify(folderId)}`);

/**
 * The save body, built from the lists' JSON texts: the very text JSON.stringify gives for
 * { version: 2, characters, treasureVault, activeCharacterId, savedAt, folderId }.
 */
export function saveBodyText(charactersJson, vaultJson, activeCharacterId, savedAt, folderId) {
  return `{"version":2,"characters":${charactersJson},"treasureVault":${vaultJson}${activeMember(activeCharacterId)},` +
    `"savedAt":${JSON.stringify(savedAt)}${folderMember(folderId)}}`;
}

// The records' texts in runs of CHUNK, each run encoded once into a Blob of its own and kept while
// its records stay the same objects: a click that changed one character among hundreds
// serialises that one and encodes its run, and the body refers to the other runs' bytes.
const CHUNK = 25;
const chunks = new WeakMap(); // first record of a run → { records, blob }
function chunkOf(records) {
  if (typeof Blob !== "function") return records.map(recordText).join(",");
  const first = records[0];
  const known = first !== null && typeof first === "object" ? chunks.get(first) : undefined;
  if (known && known.records.length === records.length && known.records.every((record, i) => record === records[i])) return known.blob;
  const blob = new Blob([records.map(recordText).join(",")]);
  if (first !== null && typeof first === "object") chunks.set(first, { records, blob });
  return blob;
}

// The same text in parts: the runs of records, and the members between them.
function saveBodyParts(characters, vault, activeCharacterId, savedAt, folderId) {
  const parts = ['{"version":2,"characters":['];
  const list = (records) => {
    for (let i = 0; i < records.length; i += CHUNK) {
      if (i > 0) parts.push(",");
      parts.push(chunkOf(records.slice(i, i + CHUNK)));
    }
  };
  list(characters);
  parts.push('],"treasureVault":[');
  list(vault);
  parts.push(`]${activeMember(activeCharacterId)},"savedAt":${JSON.stringify(savedAt)}${folderMember(folderId)}}`);
  return parts;
}

// While the page shows a roster it did not load (nothing could be read from a damaged file), the
// file is left alone until the player changes something: a change recorded for undo, an import,
// or a vault other than the one first saved. Repairs the page makes by itself do not count.
let held = null;

/** Holds the file's writes until the player's first change. */
export function holdSaveFileUntilChanged() {
  held = { vault: null };
}

export function releaseSaveFileHold() {
  held = null;
}

export const saveFileHeld = () => held !== null;

const sameRecords = (a, b) => a.length === b.length && a.every((record, index) => record === b[index] || recordText(record) === recordText(b[index]));

function stillHeld(vault) {
  if (!held) return false;
  if (held.vault === null) held.vault = vault;
  if (sameRecords(held.vault, vault)) return true;
  held = null;
  return false;
}

/**
 * Queues one POST of the full save: `characters`, `vault` (lists of records), `activeId`,
 * `savedAt`, `folderId`. `confirmed(reply)` runs once the file took this very body.
 */
export function sendSave({ characters, vault, activeId, savedAt = new Date().toISOString(), folderId, confirmed }) {
  let body;
  try {
    const vaultList = Array.isArray(vault) ? vault : [];
    if (stillHeld(vaultList)) return;
    // A Blob hands the parts to the network once, joined there and not on the click.
    body = new Blob(saveBodyParts(Array.isArray(characters) ? characters : [], vaultList, activeId ?? null, savedAt, folderId), { type: "application/json" });
  } catch (error) {
    console.error("Could not prepare file save", error);
    return;
  }
  queuePost(body, confirmed);
}

// Settles once every file write requested so far has settled.
export function whenSaveFileSettled() {
  return Promise.all([fileQueue, pendingKeeps]).then(() => undefined);
}

// ---------------------------------------------------------------------------------------------
// Unreadable character text is kept (in local storage and as a file in the saves folder) before
// anything can overwrite it, and the player is told once.

const keptUnreadableTexts = new Set();
let pendingKeeps = Promise.resolve();

function alreadyKeptInStorage(text) {
  const store = localStore();
  for (let i = 0; i < store.length; i += 1) {
    const key = store.key(i);
    if (key?.startsWith(UNREADABLE_CHARACTERS_PREFIX) && store.getItem(key) === text) return true;
  }
  return false;
}

function unreadableNotice(storageKey, fileName) {
  const places = [];
  if (fileName) places.push(`the file saves/${fileName}`);
  if (storageKey) places.push(`this browser's storage under "${storageKey}"`);
  const kept = places.length
    ? `The unreadable data was kept in ${places.join(" and in ")}.`
    : "It could not be copied to the saves folder or kept in this browser's storage.";
  return `Your saved characters could not be read, so a default character was loaded instead. ${kept}`;
}

async function exportUnreadableText(text, stamp, exportName) {
  const response = await globalThis.fetch("/__export", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({
      kind: "character",
      characterName: `${exportName} ${stamp}`,
      totalLevel: 0,
      content: JSON.stringify({ unreadableCharacters: text, keptAt: new Date(stamp).toISOString() }, null, 2),
    }),
  });
  const reply = await response.json();
  if (!response.ok || reply?.ok !== true) throw new Error(reply?.error || "Could not save the export.");
  return reply.fileName;
}

/** Keeps unreadable character text and tells the player that a default character took its place. */
export function keepUnreadableCharacters(text) {
  keepText(text, "Unreadable characters", (storageKey, fileName) => tell(unreadableNotice(storageKey, fileName)));
}

/**
 * Keeps the text of entries set aside at load the same way; `announce` gets the places it was
 * kept in, as the player reads them.
 */
export function keepSetAsideText(text, announce) {
  keepText(text, "Set-aside entries", (storageKey, fileName) => {
    const places = [];
    if (fileName) places.push(`the file saves/${fileName}`);
    if (storageKey) places.push(`this browser's storage under "${storageKey}"`);
    announce(places);
  }, { announceAgain: true });
}

function keepText(text, exportName, announce, { announceAgain = false } = {}) {
  if (keptUnreadableTexts.has(text)) {
    if (announceAgain) announce(null, null);
    return;
  }
  keptUnreadableTexts.add(text);
  try {
    if (alreadyKeptInStorage(text)) return;
  } catch {
    // Storage that cannot be listed: keep another copy below.
  }
  const stamp = Date.now();
  let storageKey = `${UNREADABLE_CHARACTERS_PREFIX}${stamp}`;
  try {
    localStore().setItem(storageKey, text);
  } catch (error) {
    console.error("Could not keep the unreadable characters in localStorage", error);
    storageKey = null;
  }
  const noticeFor = (fileName) => announce(storageKey, fileName);
  const exported = Promise.resolve()
    .then(() => exportUnreadableText(text, stamp, exportName))
    .then(noticeFor, (error) => {
      console.warn("Could not copy the unreadable characters to the saves folder", error);
      noticeFor(null);
    });
  pendingKeeps = Promise.all([pendingKeeps, exported]);
}
