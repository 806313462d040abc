// The one runner of the sheet. Every player action on the sheet answers in one shape,
//   { character, rolls, vault?, messages, openDiceRoller, sound, question? }
// and this is the one place that applies it: it refuses skill uses in a wild shape, asks the
// rule's questions and runs the rule again with the answers, commits the record (and vault)
// through the root's update pipeline, plays the dice sound, logs the rolls, tells the messages
// and opens the dice roller.
import { answerAsked, tell } from "../../rules/core/ask.js";
import { listOf } from "../../rules/core/records.js";
import { isWildShapeActive } from "../../rules/items/itemEffects.js";
import { WILD_SHAPE_REFUSAL } from "../../rules/sheet/skills.js";
import { recordHerbalTeaBatch } from "../../persistence/herbalTea.js";
import { playDiceSound } from "../../sound/diceSound.js";
import { sendRoll } from "./rollRoute.js";

const DIALOG_MISSING = "This screen is not available here.";

/** Runs a rule that may ask: its questions are asked until it answers (see core/ask.js). */
export const answerOf = answerAsked;

/**
 * The runner for one render of the sheet.
 * @param {object} sheet
 * @param {object} sheet.character the record the sheet shows
 * @param {(next: object, change?: string, extra?: {vault?: object[]}) => void} sheet.onUpdateCharacter
 *   the root's update pipeline, which commits through the store
 * @param {(entry: object) => void} [sheet.onAddRoll] the recent-rolls log
 * @param {() => void} [sheet.onOpenDiceRoller]
 * @param {(trigger: object) => void} [sheet.onTriggerExternalRoll] hands a roll to the dice roller
 * @param {(kind: string) => void} [sheet.openClassDialog]
 */
export function sheetRunner(sheet) {
  const { character, onUpdateCharacter, onAddRoll, onOpenDiceRoller, onTriggerExternalRoll, openClassDialog } = sheet;

  /**
   * Applies one answer. `from`: the record the rule started from (by default the one shown; a
   * roll that lands later passes the record as it was then); `change`: the step's name for undo.
   */
  const apply = (answer, { from = character, change } = {}) => {
    if (!answer) return;
    if (answer.dialog) {
      if (typeof openClassDialog === "function") openClassDialog(answer.dialog);
      else tell(DIALOG_MISSING);
      return;
    }
    if (answer.sound) playDiceSound();
    const changed = answer.character && answer.character !== from;
    if (changed || answer.vault) {
      onUpdateCharacter?.(answer.character ?? from, change, answer.vault ? { vault: answer.vault } : undefined);
    }
    if (answer.teaBatch !== undefined) recordHerbalTeaBatch(String((answer.character ?? from).id), answer.teaBatch);
    listOf(answer.rolls).forEach((entry) => onAddRoll?.(entry));
    listOf(answer.messages).forEach(tell);
    if (answer.openDiceRoller) onOpenDiceRoller?.();
  };

  /** A rule that may ask (`rule(answers)`): its questions asked, its answer applied. */
  const run = (rule, options) => {
    const answer = answerOf(rule);
    apply(answer, options);
    return answer;
  };

  /** A skill's use: refused in a wild shape, else run. */
  const use = (rule) => {
    if (isWildShapeActive(character)) {
      tell(WILD_SHAPE_REFUSAL);
      return undefined;
    }
    return run(rule);
  };

  return {
    apply,
    run,
    use,
    /** A new record from a plain change of the sheet (HP, coins, a dialog's edit). */
    update: (next, change) => apply({ character: next }, { change }),
    /** One roll entry for the log. */
    log: (entry) => apply({ rolls: [entry] }),
    openDiceRoller: () => apply({ openDiceRoller: true }),
    /** Hands a roll to the dice roller, which rolls it after its pause. */
    route: (roll) => sendRoll({ onTriggerExternalRoll, onOpenDiceRoller }, roll),
  };
}

/**
 * The runner's `apply` for a caller that hands the three callbacks of old (the gadget dialog,
 * the named gadget control): the same order of saving, logging and opening the roller.
 */
export function applierOf({ onUpdateCharacter, onAddRoll, onOpenDiceRoller, sync }) {
  return (answer) => {
    if (!answer) return;
    listOf(answer.rolls).forEach((entry) => onAddRoll?.(entry));
    if (answer.character) onUpdateCharacter?.(typeof sync === "function" ? sync(answer.character) : answer.character);
    listOf(answer.messages).forEach(tell);
    if (answer.openDiceRoller) onOpenDiceRoller?.();
  };
}
