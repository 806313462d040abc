// A background being written: in the creator's last step and in the sheet's background screen.
// Generate all, single rerolls (three per generation), party links, and the hand-picked entries
// once the rerolls are spent. Each change answers with a new draft, or null when it is refused.
import { BG_QUESTIONS, BG_TABLE_4_LINK_PC } from "../../data/background.js";
import { BACKGROUND_TABLE_ROLLS, generateAllBackgroundTables, rollBackgroundTable, rollTable4WithDoubleCheck } from "./background.js";
import { isRecord, listOf } from "../core/records.js";

export const MAX_REROLLS = 3;

/** What each rolled table is called on screen, by background member. */
export const TABLE_LABELS = Object.freeze({
  socialStanding: "Table 1: Social standing",
  secret: "Table 2: Secret",
  parents: "Table 3: Parents",
  linkToOtherPc: "Table 4: Link to other PC",
  someone: "Table 5: Someone...",
  happenedTo: "Table 6: ...Happened to...",
  flaw: "Table 7: Flaw",
  dramaticCue: "Table 8: Dramatic cues",
  dramaticCueSomeone: "Someone:",
});

export const BACKGROUND_TEXTS = Object.freeze({
  noRerolls: "No rerolls left: choose the entry from the list instead.",
  notGenerated: "Press \"Generate Background\" first; single rerolls open after the first roll.",
  emptyLinkName: "Type the other character's name first.",
  createdNotes: "Created using official Vaelmoor character creation rules.",
  skippedNotes: "Background skipped during character creation.",
  discard: "Discard the changes to this background?",
  generate: "Generate Background",
  rerollAllCreator: "Re-roll All",
  rerollAllScreen: "Re-generate All Tables",
  manualCreator: "Manual dropdown selection unlocked!",
  manualScreen: "All rerolls used: manual dropdown selection unlocked!",
  pressGenerate: "Press \"Generate Background\" first: single rerolls unlock after the first roll.",
  skipCreator: "Skip Background",
  includeCreator: "Include Background",
  skipScreen: "Skip / Disabled",
  includeScreen: "Create Background",
  questionsHeading: `Character Background Questions (${BG_QUESTIONS.length} questions)`,
  save: "Save Background",
  addLink: "Add Link",
  linkName: "Other character's name",
  partyLinks: "Links to other characters",
  noPartyLinks: "No links to other characters yet.",
  reroll: "Reroll",
  cue: "Cue",
  someone: "Someone",
  notes: "Notes",
  title: "Background",
  notRolled: "Not rolled yet",
  skippedNote: "This character has no background. Choose \"Create Background\" to write one; the answers kept so far are not lost.",
});

/** The method buttons' words; the creator's last one is shorter. */
export const METHOD_LABELS = Object.freeze({
  tables: "Method 2: Background Tables (Rolls)",
  questions: "Method 1: Creative Questions",
  both: "Both (Tables & Questions)",
  bothCreator: "Both",
});

/** The reroll counter: the creator's and the background screen's wording. */
export const rerollCounter = (left, creator) => (creator ? `Rerolls: ${left} / ${MAX_REROLLS} left` : `Rerolls Remaining: ${left}`);

export const METHODS = Object.freeze(["tables", "questions", "both"]);
export const TABLE_FIELDS = Object.freeze(BACKGROUND_TABLE_ROLLS.map((entry) => entry.field));

const TABLE_OF = new Map(BACKGROUND_TABLE_ROLLS.map((entry) => [entry.field, entry]));

// The texts a created character carries for tables never rolled.
const CREATED_FALLBACKS = Object.freeze({
  socialStanding: "Craftsman",
  secret: "Cryptic birthmark or prophecy",
  parents: "They are alive and well",
  linkToOtherPc: "Fellow adventurer",
  someone: "Friend",
  happenedTo: "Disappear",
  flaw: "Proud and stubborn",
  dramaticCue: "Someone has a very important assignment for you",
  dramaticCueSomeone: "Mysterious wayfarer",
});

/** The creator's starting background: included, by tables, nothing rolled yet. */
export function newBackgroundDraft() {
  const draft = { hasBackground: true, method: "tables", hasGeneratedTables: false, rerollsRemaining: MAX_REROLLS };
  for (const field of TABLE_FIELDS) draft[field] = "";
  return { ...draft, partyLinks: [], questions: {}, notes: "" };
}

const isRoll = (value) => Number.isInteger(value) || (Array.isArray(value) && value.length === 2 && value.every(Number.isInteger));

function storedLink(link) {
  const copy = { targetPcName: String(link.targetPcName ?? ""), link: String(link.link ?? "") };
  if (link.targetPcId !== undefined) copy.targetPcId = link.targetPcId;
  if (isRoll(link.roll)) copy.roll = link.roll;
  return copy;
}

/** The draft the background screen starts from: the stored background, gaps filled. */
export function draftFromBackground(background) {
  const bg = isRecord(background) ? background : {};
  const rerolls = Number.isInteger(bg.rerollsRemaining) ? Math.min(MAX_REROLLS, Math.max(0, bg.rerollsRemaining)) : MAX_REROLLS;
  const draft = {
    hasBackground: bg.hasBackground !== false,
    method: METHODS.includes(bg.method) ? bg.method : "tables",
    hasGeneratedTables: bg.hasGeneratedTables === true || Boolean(bg.socialStanding),
    rerollsRemaining: rerolls,
  };
  for (const entry of BACKGROUND_TABLE_ROLLS) {
    draft[entry.field] = typeof bg[entry.field] === "string" ? bg[entry.field] : "";
    if (isRoll(bg[entry.rollField])) draft[entry.rollField] = bg[entry.rollField];
  }
  draft.partyLinks = listOf(bg.partyLinks).filter(isRecord).map(storedLink);
  const questions = {};
  for (const question of BG_QUESTIONS) {
    if (typeof bg.questions?.[question.id] === "string") questions[question.id] = bg.questions[question.id];
  }
  draft.questions = questions;
  draft.notes = typeof bg.notes === "string" ? bg.notes : "";
  return draft;
}

export const usesTables = (draft) => draft.method === "tables" || draft.method === "both";
export const usesQuestions = (draft) => draft.method === "questions" || draft.method === "both";

/**
 * Every table rolled anew (with the fallbacks) and three fresh rerolls. With a party, one link
 * per other character replaces the list; without one the existing links are rolled anew.
 */
export function generateAll(draft, partyCharacters = []) {
  const party = listOf(partyCharacters).filter(isRecord);
  const rolled = generateAllBackgroundTables(party.length > 0 ? { partyCharacters: party } : { partyLinks: draft.partyLinks });
  return { ...draft, ...rolled, partyLinks: rolled.partyLinks ?? [] };
}

function spendable(draft, tell) {
  if (!draft.hasGeneratedTables) {
    tell(BACKGROUND_TEXTS.notGenerated);
    return false;
  }
  if (!(draft.rerollsRemaining > 0)) {
    tell(BACKGROUND_TEXTS.noRerolls);
    return false;
  }
  return true;
}

/** One table rolled again, for one reroll; no fallback text. */
export function rerollTable(draft, field, tell = () => {}) {
  const entry = TABLE_OF.get(field);
  if (!entry || !spendable(draft, tell)) return null;
  const { text, roll } = rollBackgroundTable(field);
  return { ...draft, [field]: text, [entry.rollField]: roll, rerollsRemaining: Math.max(0, draft.rerollsRemaining - 1) };
}

/** One party link rolled again, for one reroll. */
export function rerollPartyLink(draft, index, tell = () => {}) {
  const links = listOf(draft.partyLinks);
  if (!links[index] || !spendable(draft, tell)) return null;
  const { roll, result } = rollTable4WithDoubleCheck();
  const partyLinks = links.map((link, at) => (at === index ? { ...link, link: result, roll } : link));
  return { ...draft, partyLinks, rerollsRemaining: Math.max(0, draft.rerollsRemaining - 1) };
}

/** A new link by name, rolled on Table 4 at no cost; an empty name changes nothing. */
export function addPartyLink(draft, name, tell = () => {}) {
  const targetPcName = String(name ?? "").trim();
  if (targetPcName === "") {
    tell(BACKGROUND_TEXTS.emptyLinkName);
    return null;
  }
  const { roll, result } = rollTable4WithDoubleCheck();
  return { ...draft, partyLinks: [...listOf(draft.partyLinks), { targetPcName, link: result, roll }] };
}

export function removePartyLink(draft, index) {
  const links = listOf(draft.partyLinks);
  if (!links[index]) return null;
  return { ...draft, partyLinks: links.filter((_, at) => at !== index) };
}

/** The entries a hand pick offers for a table: total and text; Table 4 only below 12. */
export function manualOptions(field) {
  const entry = field === "partyLink" ? TABLE_OF.get("linkToOtherPc") : TABLE_OF.get(field);
  if (!entry) return [];
  return Object.entries(entry.table)
    .map(([key, text]) => ({ roll: Number(key), text }))
    .filter((option) => entry.table !== BG_TABLE_4_LINK_PC || option.roll < 12)
    .sort((a, b) => a.roll - b.roll);
}

/** A hand-picked entry (only once the rerolls are spent); the stored total stays as it was. */
export function chooseManually(draft, field, text) {
  if (draft.rerollsRemaining > 0 || !manualOptions(field).some((option) => option.text === text)) return null;
  return { ...draft, [field]: text };
}

export function chooseLinkManually(draft, index, text) {
  const links = listOf(draft.partyLinks);
  if (draft.rerollsRemaining > 0 || !links[index] || !manualOptions("partyLink").some((option) => option.text === text)) return null;
  return { ...draft, partyLinks: links.map((link, at) => (at === index ? { ...link, link: text } : link)) };
}

export function answerQuestion(draft, id, text) {
  if (!BG_QUESTIONS.some((question) => question.id === id)) return null;
  return { ...draft, questions: { ...draft.questions, [id]: String(text ?? "") } };
}

/** The background record the sheet stores: every member, also while disabled. */
export function backgroundRecord(draft) {
  const record = {
    hasBackground: draft.hasBackground,
    method: draft.method,
    hasGeneratedTables: draft.hasGeneratedTables,
    rerollsRemaining: draft.rerollsRemaining,
  };
  for (const entry of BACKGROUND_TABLE_ROLLS) {
    record[entry.field] = draft[entry.field] ?? "";
    if (draft[entry.rollField] !== undefined) record[entry.rollField] = draft[entry.rollField];
  }
  record.partyLinks = listOf(draft.partyLinks).map((link) => ({ ...link }));
  record.questions = { ...draft.questions };
  record.notes = draft.notes ?? "";
  return record;
}

/** The background a created character carries: fallbacks for tables never rolled. */
export function createdBackground(draft) {
  if (!draft.hasBackground) return { hasBackground: false, notes: BACKGROUND_TEXTS.skippedNotes };
  const record = {
    hasBackground: true,
    method: draft.method,
    hasGeneratedTables: draft.hasGeneratedTables,
    rerollsRemaining: draft.rerollsRemaining,
  };
  for (const entry of BACKGROUND_TABLE_ROLLS) {
    record[entry.field] = draft[entry.field] || CREATED_FALLBACKS[entry.field];
    if (draft[entry.rollField] !== undefined) record[entry.rollField] = draft[entry.rollField];
    if (entry.field === "linkToOtherPc") record.partyLinks = listOf(draft.partyLinks).map((link) => ({ ...link }));
  }
  record.questions = { ...draft.questions };
  record.notes = BACKGROUND_TEXTS.createdNotes;
  return record;
}

/** A roll as shown: a number, or both totals of a roll-twice result. */
export function rollText(roll) {
  if (Array.isArray(roll)) return `[${roll.join(", ")}]`;
  return Number.isInteger(roll) ? String(roll) : "";
}
