package com.zorvik.demo;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.Rectangle;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The example's document page, drawn with Java2D in DejaVu Sans (Debian's fonts-dejavu-core,
 * which the Java runtime's fontconfig brings along): one title line, far larger than the rest,
 * and a few lines of body text. It knows where each line's ink lies.
 */
public final class DemoPage {
  public static final int WIDTH = 600;
  public static final int HEIGHT = 800;
  public static final String FONT = "DejaVu Sans";
  public static final String TITLE = "Contract";
  public static final String[] BODY = {
    "This contract is made between the employer and the",
    "employee named below, for the work set out in part two.",
    "Wages are paid on the last working day of each month.",
    "Either party may end it with one month's written notice.",
    "Signed on behalf of both parties on the date above.",
  };

  // Sizes in pixels. The trained detector's title map keeps only text bands
  // taller than body text: at this page's detection scale (640 / 800) a title
  // of about 100 pixels is found whole. The body lines end short of the right
  // edge, leaving the picture's labels a margin.
  private static final int TITLE_SIZE = 96;
  private static final int BODY_SIZE = 16;
  private static final int LEFT = 48;
  private static final int TITLE_BASELINE = 140;
  private static final int FIRST_BODY_BASELINE = 220;
  private static final int BODY_PITCH = 40;
  private static final int PAPER = 0xFFFFFF;
  private static final Color INK = new Color(0x202020);

  private final BufferedImage image;
  private final List<Rectangle> ink;
  private final String fontFamily;

  private DemoPage(BufferedImage image, List<Rectangle> ink, String fontFamily) {
    this.image = image;
    this.ink = ink;
    this.fontFamily = fontFamily;
  }

  /** Draws the page. */
  public static DemoPage draw() {
    BufferedImage img = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = img.createGraphics();
    g.setColor(new Color(PAPER));
    g.fillRect(0, 0, WIDTH, HEIGHT);
    g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING,
        RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
    g.setColor(INK);
    List<Rectangle> ink = new ArrayList<>();
    Font title = new Font(FONT, Font.BOLD, TITLE_SIZE);
    ink.add(drawLine(g, img, title, TITLE, TITLE_BASELINE));
    Font body = new Font(FONT, Font.PLAIN, BODY_SIZE);
    for (int i = 0; i < BODY.length; i++) {
      ink.add(drawLine(g, img, body, BODY[i], FIRST_BODY_BASELINE + i * BODY_PITCH));
    }
    g.dispose();
    return new DemoPage(img, Collections.unmodifiableList(ink), body.getFamily());
  }

  /** Draws one line and returns the bounds of its ink, found in the pixels of its band. */
  private static Rectangle drawLine(Graphics2D g, BufferedImage img, Font font, String text,
      int baseline) {
    g.setFont(font);
    g.drawString(text, LEFT, baseline);
    FontMetrics m = g.getFontMetrics();
    int top = Math.max(0, baseline - m.getMaxAscent());
    int bottom = Math.min(img.getHeight(), baseline + m.getMaxDescent() + 1);
    int x0 = img.getWidth();
    int y0 = img.getHeight();
    int x1 = -1;
    int y1 = -1;
    for (int y = top; y < bottom; y++) {
      for (int x = 0; x < img.getWidth(); x++) {
        if ((img.getRGB(x, y) & 0xFFFFFF) == PAPER) continue;
        x0 = Math.min(x0, x);
        y0 = Math.min(y0, y);
        x1 = Math.max(x1, x);
        y1 = Math.max(y1, y);
      }
    }
    return new Rectangle(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  }

  /** The page, which callers must not change. */
  public BufferedImage image() {
    return image;
  }

  /** The ink bounds of each line: the title first, then the body lines. */
  public List<Rectangle> ink() {
    return ink;
  }

  /** The line texts in the order of {@link #ink}. */
  public static List<String> texts() {
    List<String> out = new ArrayList<>();
    out.add(TITLE);
    Collections.addAll(out, BODY);
    return out;
  }

  /** The family Java2D drew with: DejaVu Sans, or the fallback when that is missing. */
  public String fontFamily() {
    return fontFamily;
  }

  /** A copy of the page with every line but the given one blanked. */
  public BufferedImage withOnly(int line) {
    BufferedImage out = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = out.createGraphics();
    g.drawImage(image, 0, 0, null);
    g.setColor(new Color(PAPER));
    for (int i = 0; i < ink.size(); i++) {
      if (i != line) g.fill(ink.get(i));
    }
    g.dispose();
    return out;
  }
}
