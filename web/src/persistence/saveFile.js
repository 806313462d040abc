// The portable save file beside the executable, mirrored after every write, and the keeping of
// unreadable character text before anything replaces it.
import { tell } from "../rules/core/ask.js";
import { HOST_UNREACHABLE_REASON, OTHER_FOLDER_REASON, reportFileProblem, reportFileWritten } from "./saveStatus.js";
import { fileTakenInCount, noteFileStamp } from "./fileStamp.js";
import { mayWriteToFile } from "./folderIdentity.js";
import {
  CHARACTERS_KEY,
  SAVE_FILE_NAME,
  SAVE_FILE_PENDING_KEY,
  TREASURE_VAULT_KEY,
  UNREADABLE_CHARACTERS_PREFIX,
  getActiveCharacterId,
  localStore,
  storedListJson,
} from "./pageStore.js";

// ---------------------------------------------------------------------------------------------
// The portable save file: one promise queue per page, each POST of the full save starting only
// after the previous one settled. Every reply is read: the player is told while the file cannot
// be written, and the pending mark stays until the latest change has reached the file.

let fileQueue = Promise.resolve();
let requested = 0;
let settled = 0;

// The boot page's heartbeat tells the page each time the program answers.
export const HOST_ANSWERED_EVENT = "vaelmoor-host-answered";

// The newest save that found the program gone. It carries the whole save, so sending it again
// as soon as the program answers brings the file up to date without waiting for another change.
let waitingBody = null;
let listeningOn = null;

// Set while the program was away: the next write first asks which folder it serves now.
let programWasAway = false;

function resendAfterOutage() {
  // A write still on its way carries the same changes or newer ones.
  if (!waitingBody || settled !== requested) return;
  const { body, builtAt } = waitingBody;
  waitingBody = null;
  queuePost(body, builtAt);
}

function listenForHost() {
  const target = globalThis.window;
  if (!target || listeningOn === target || typeof target.addEventListener !== "function") return;
  listeningOn = target;
  target.addEventListener(HOST_ANSWERED_EVENT, resendAfterOutage);
}

function queuePost(body, builtAt = fileTakenInCount()) {
  const number = ++requested;
  fileQueue = fileQueue
    .then(() => postSave(body, number, builtAt))
    .catch((error) => console.warn(`Could not update ${SAVE_FILE_NAME}`, error))
    .finally(() => {
      settled = number;
    });
}

function markPending(savedAt) {
  try {
    localStore().setItem(SAVE_FILE_PENDING_KEY, savedAt);
  } catch {
    // A full storage cannot hold the mark either; the change itself is in the file's queue.
  }
}

function clearPending() {
  try {
    localStore().removeItem(SAVE_FILE_PENDING_KEY);
  } catch {
    // Nothing to clear where nothing could be stored.
  }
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

async function postSave(body, number, builtAt) {
  if (!(await mayWriteToFile({ afterOutage: programWasAway }))) {
    // Another folder's program answers: this folder's copy waits for its own.
    reportFileProblem(OTHER_FOLDER_REASON);
    waitingBody = { body, builtAt };
    listenForHost();
    return;
  }
  // The file changed outside since this body was built, and the page took that in: the merge
  // sends what the page holds now.
  if (builtAt !== fileTakenInCount()) return;
  let response;
  try {
    response = await globalThis.fetch("/__app_save", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body,
    });
  } catch (error) {
    console.warn(`Could not update ${SAVE_FILE_NAME}`, error);
    reportFileProblem(HOST_UNREACHABLE_REASON);
    waitingBody = { body, builtAt };
    programWasAway = true;
    listenForHost();
    return;
  }
  waitingBody = null;
  programWasAway = false;
  if (!response.ok) {
    reportFileProblem(await replyReason(response));
    return;
  }
  try {
    // The stamp of the file as written: the page's own write is no outside change.
    noteFileStamp(await response.json());
  } catch {
    // An answer without a stamp: the next look at the file reads it once.
  }
  if (number === requested) clearPending();
  reportFileWritten();
}

/**
 * The save body, built from the lists' JSON texts: the very text JSON.stringify gives for
 * { version: 2, characters, treasureVault, activeCharacterId, savedAt }, without serialising a
 * large roster a second time.
 */
export function saveBodyText(charactersJson, vaultJson, activeCharacterId, savedAt) {
  const active = activeCharacterId === undefined ? "" : `,"activeCharacterId":${JSON.stringify(activeCharacterId)}`;
  return `{"version":2,"characters":${charactersJson},"treasureVault":${vaultJson}${active},"savedAt":${JSON.stringify(savedAt)}}`;
}

// While the page shows a roster it did not load (nothing could be read from a damaged file), the
// file is left alone until the player changes something: a change recorded for undo, an import,
// or a vault other than the one first saved. Repairs the page makes by itself do not count.
let held = null;

/** Holds the file's writes until the player's first change. */
export function holdSaveFileUntilChanged() {
  held = { vaultJson: null };
}

export function releaseSaveFileHold() {
  held = null;
}

export const saveFileHeld = () => held !== null;

function stillHeld(vaultJson) {
  if (!held) return false;
  if (held.vaultJson === null) held.vaultJson = vaultJson;
  if (held.vaultJson === vaultJson) return true;
  held = null;
  return false;
}

/**
 * Queues one POST of the full save. A list not given is read from local storage; `texts` may
 * carry a given list's JSON already made (`charactersJson`, `vaultJson`) and the moment the
 * write was asked for (`savedAt`).
 */
export function syncSaveFile(characters, treasureVault, texts = {}) {
  let body;
  try {
    const charactersJson = characters != null ? texts.charactersJson ?? JSON.stringify(characters) : storedListJson(CHARACTERS_KEY);
    const vaultJson = treasureVault != null ? texts.vaultJson ?? JSON.stringify(treasureVault) : storedListJson(TREASURE_VAULT_KEY);
    if (stillHeld(vaultJson)) return;
    // A Blob hands the text to the network once; a string body is copied again on every POST,
    // which costs a large roster's save tens of milliseconds on the click that caused it.
    const text = saveBodyText(charactersJson, vaultJson, getActiveCharacterId(), texts.savedAt ?? new Date().toISOString());
    body = new Blob([text], { type: "application/json" });
  } catch (error) {
    console.error("Could not prepare file save", error);
    return;
  }
  markPending(texts.savedAt ?? new Date().toISOString());
  queuePost(body);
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
