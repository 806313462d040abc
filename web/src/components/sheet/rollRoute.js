// Every roll the sheet starts goes to the dice roller, which shows it and runs the roll.
import { playDiceSound } from "../../sound/diceSound.js";

/**
 * Plays the dice sound and hands the roll to the dice roller as an external trigger. Without a
 * trigger callback the roll runs at once and the roller is opened to show it.
 * @param {{onTriggerExternalRoll?: Function, onOpenDiceRoller?: Function}} callbacks
 * @param {{label: string, tab: string, attribute?: string, mode?: string, tn?: number, action: Function}} roll
 */
export function sendRoll({ onTriggerExternalRoll, onOpenDiceRoller }, roll) {
  playDiceSound();
  if (typeof onTriggerExternalRoll === "function") {
    onTriggerExternalRoll({ timestamp: Date.now(), ...roll });
    return;
  }
  roll.action();
  if (typeof onOpenDiceRoller === "function") onOpenDiceRoller();
}
