// The dice roller's rules: its dialog state (tab, mode, TN, attribute), the Defense roll, the
// Focus a critical earns, and how a roll entry is presented (card tone, badge, the
// advantage/disadvantage strip, the history). Pure apart from the dice.

import { rollDie } from "../core/dice.js";
import { ATTRIBUTE_CODES, ATTRIBUTE_FULL_NAMES } from "../../data/attributes.js";
import { getEffectiveAttributes } from "../core/itemEffects.js";
import { calculateDefense, performAttributeTest, rollD66, rollSimpleDie } from "../core/rulesEngine.js";
import { defenseRollEntry, defenseRollLabel, hasArmorAndShield } from "../core/defenseRoll.js";
import { focusOf, listOf } from "../core/records.js";
import { testUnderConditions } from "../conditions/criticals.js";
import { displayedDefense } from "../sheet/defense.js";
export { hasArmorAndShield };

export const DICE_TABS = Object.freeze(["attribute", "tn", "d6", "d66"]);
export const ROLL_MODES = Object.freeze(["normal", "advantage", "disadvantage"]);

export { ATTRIBUTE_FULL_NAMES };

export const DEFAULT_OVERLAY_LABEL = "Rolling dice...";
export const ROLL_DELAY_MS = 200;
export const TN_MIN = 1;
export const TN_MAX = 5;
export const MAX_FOCUS_AWARD = 6;
// The newest roll has its own card; the history shows the five before it.
export const HISTORY_LENGTH = 5;

function isTab(value) {
  return DICE_TABS.includes(value);
}

function isMode(value) {
  return ROLL_MODES.includes(value);
}

function isAttribute(value) {
  return ATTRIBUTE_CODES.includes(value);
}

function wholeNumberOrNull(value) {
  if (value === null || value === undefined || value === "") return null;
  const n = Number(value);
  return Number.isFinite(n) ? Math.round(n) : null;
}

/** A TN from the slider: a whole number 1..5, or null when it is not one. */
export function parseTn(value) {
  const n = wholeNumberOrNull(value);
  return n === null ? null : Math.min(TN_MAX, Math.max(TN_MIN, n));
}

/**
 * A TN a trigger sends: a whole number of at least 1. It is not cut to the slider's 5: a
 * Defense roll against 6 or more must show the target it is rolled against.
 */
export function parseTriggerTn(value) {
  const n = wholeNumberOrNull(value);
  return n === null ? null : Math.max(TN_MIN, n);
}

/**
 * What the TN tab shows for its TN: the slider's range and end labels, the hint, and whether
 * its test can be rolled. A TN above 5 came with a roll sent here (a Defense of 6 or more): the
 * slider reaches up to it, and the tab's own test, which only runs from 1 to 5, waits.
 */
export function tnScale(customTn) {
  const tn = Number.isFinite(customTn) ? customTn : TN_MAX;
  if (tn <= TN_MAX) {
    return {
      min: TN_MIN,
      max: TN_MAX,
      labels: ["TN 1 (Hardest)", "TN 3", "TN 5 (Easiest)"],
      hint: `A roll of ${tn} or less succeeds; a 6 always fails.`,
      canRollTest: true,
    };
  }
  return {
    min: TN_MIN,
    max: tn,
    labels: ["TN 1 (Hardest)", `TN ${tn} (Easiest)`],
    hint: `A roll of ${tn} or less succeeds. A test against a TN runs from 1 to 5: move the slider to roll one.`,
    canRollTest: false,
  };
}

// A d66 is never rolled with advantage or disadvantage.
function withTabMode(state) {
  return state.tab === "d66" && state.mode !== "normal" ? { ...state, mode: "normal" } : state;
}

/** The dialog state when it first appears, taking what a pending trigger asks for. */
export function initialDialogState(trigger) {
  const state = { tab: "attribute", mode: "normal", customTn: 3, attribute: "STR" };
  return trigger ? applyExternalTrigger(state, trigger) : state;
}

export function selectTab(state, tab) {
  if (!isTab(tab)) return state;
  return withTabMode({ ...state, tab });
}

export function selectMode(state, mode) {
  if (!isMode(mode) || state.tab === "d66") return state;
  return { ...state, mode };
}

export function selectTn(state, value) {
  const tn = parseTn(value);
  return tn === null ? state : { ...state, customTn: tn };
}

export function selectAttribute(state, attribute) {
  return isAttribute(attribute) ? { ...state, attribute } : state;
}

/** A trigger switches to its tab (attribute tests by default) and takes its attribute, mode and TN. */
export function applyExternalTrigger(state, trigger) {
  const next = { ...state, tab: isTab(trigger?.tab) ? trigger.tab : "attribute" };
  if (isAttribute(trigger?.attribute)) next.attribute = trigger.attribute;
  if (isMode(trigger?.mode)) next.mode = trigger.mode;
  const tn = parseTriggerTn(trigger?.tn);
  if (tn !== null) next.customTn = tn;
  return withTabMode(next);
}

export function modeText(mode) {
  if (mode === "advantage") return "Advantage";
  if (mode === "disadvantage") return "Disadvantage";
  return "Normal";
}

// ---------------------------------------------------------------------------
// Tests

/** Effective and base score of each attribute, for the tiles. */
export function attributeScores(character) {
  const { base, effective } = getEffectiveAttributes(character);
  return ATTRIBUTE_CODES.map((code) => ({ code, score: effective[code], base: base[code] }));
}

/** The character's attribute test, counted as its conditions allow (Cursed, Crash). */
export function rollAttributeTest(character, attribute, mode) {
  const score = getEffectiveAttributes(character).effective[attribute];
  return testUnderConditions(character, performAttributeTest(attribute, score, mode, `${attribute} Test (${score})`));
}

/** A test against a TN; its Focus goes to the character, so their conditions count too. */
export function rollTnTest(customTn, mode, character = null) {
  const { result, awardFocus } = performAttributeTest("STR", customTn, mode);
  return testUnderConditions(character, { result: { ...result, label: `Test TN ${customTn}` }, awardFocus });
}

export function rollPlainD6() {
  return rollSimpleDie(6, "1d6 Roll");
}

export function rollTableD66() {
  return rollD66("d66 Roll");
}

/**
 * The character after a critical's Focus, or null when there is nothing to save: no award,
 * or Focus already at 6.
 */
export function characterAfterFocusAward(character, awardFocus) {
  if (!awardFocus || !character) return null;
  const focus = focusOf(character);
  if (focus >= MAX_FOCUS_AWARD) return null;
  return { ...character, focus: Math.min(MAX_FOCUS_AWARD, focus + 1) };
}

// ---------------------------------------------------------------------------
// Defense roll

/**
 * The Defense a roll is made against: the gear's, worked out afresh, or a higher temporary
 * armour (magic armour and the like), as the sheet shows and rolls it.
 */
export function defenseScoreOf(character) {
  if (!character) return 0;
  const gear = Math.max(0, Math.floor(Number(calculateDefense(character).score) || 0));
  return Math.max(0, Math.floor(displayedDefense({ ...character, defense: gear }).score));
}

/** What the Defense button shows: its label, whether it works and its hint. */
export function defenseRollButton(character) {
  const score = defenseScoreOf(character);
  const armorAndShield = hasArmorAndShield(character);
  let title;
  if (score === 0) title = "Defense 0:Defense Roll unavailable.";
  else if (armorAndShield) title = "Armor + Shield in Offhand:a Defense roll of 1 negates all damage.";
  else title = `Roll <= ${score} to reduce Normal/Silver damage.`;
  return { score, armorAndShield, disabled: score === 0, title, label: defenseRollLabel(score) };
}

/** One d6 against the Defense score; null at Defense 0, where there is nothing to roll. */
export function rollDefense(character) {
  const { score, armorAndShield } = defenseRollButton(character);
  if (score === 0) return null;
  return defenseRollEntry(score, rollDie(6), armorAndShield);
}

// ---------------------------------------------------------------------------
// Presenting a roll

/** "critical", "success", "failure" or "neutral" (plain dice). */
export function rollTone(entry) {
  if (entry?.isCritical) return "critical";
  if (entry?.isSuccess) return "success";
  if (entry?.isFailure) return "failure";
  return "neutral";
}

export function rollBadge(entry) {
  const tone = rollTone(entry);
  if (tone === "critical") return entry.focusWithheld ? "CRITICAL! (no Focus)" : "CRITICAL! (+1 Focus)";
  if (tone === "success") return "SUCCESS";
  if (tone === "failure") return "FAILURE";
  return null;
}

export function dieBoxText(die) {
  return die === 6 ? "Failure (6)" : `Rolled ${die}`;
}

/** The advantage/disadvantage strip of a test, or null for a normal roll or a plain die. */
export function modeStrip(entry) {
  if (entry?.dieType !== "test" || (!entry.advantage && !entry.disadvantage)) return null;
  const rerolled = Boolean(entry.rerolled) && entry.roll2 !== undefined;
  let title;
  let rule;
  if (entry.advantage) {
    title = rerolled ? "★ Advantage: first roll failed, rerolled" : "★ Advantage: first roll kept, no reroll";
    rule = "Reroll once only if you fail";
  } else {
    title = rerolled ? "⚠ Disadvantage: first roll succeeded, forced reroll" : "⚠ Disadvantage: first roll failed, no reroll";
    rule = "Reroll once if you succeed";
  }
  const boxes = rerolled
    ? [
        { caption: "First roll", mark: "Discarded ✕", kept: false, text: dieBoxText(entry.roll1) },
        { caption: "Reroll", mark: "Kept ✓", kept: true, text: dieBoxText(entry.roll2) },
      ]
    : [{ caption: "First roll", mark: "Kept ✓", kept: true, text: dieBoxText(entry.roll1) }];
  return { kind: entry.advantage ? "advantage" : "disadvantage", title, rule, boxes };
}

/** Entries 2 to 6 of the roll log; nothing while it holds a single roll. */
export function historyEntries(recentRolls) {
  const rolls = listOf(recentRolls);
  return rolls.length > 1 ? rolls.slice(1, 1 + HISTORY_LENGTH) : [];
}
