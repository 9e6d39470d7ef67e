"""Reading the screenshots that the harnesses take (python3-pil)."""
from PIL import Image, ImageChops


def colours_above(path, count):
    """Whether the picture at path shows more than count distinct colours."""
    with Image.open(path) as picture:
        # getcolors gives None when there are more colours than it may list.
        return picture.convert("RGB").getcolors(maxcolors=count) is None


class Picture:
    """An RGB picture, for locating what was drawn in it."""

    def __init__(self, path):
        self.path = path
        with Image.open(path) as picture:
            self.image = picture.convert("RGB")
        self.width, self.height = self.image.size
        self.data = self.image.tobytes()

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def bounds(self):
        """The smallest rectangle (left, top, width, height) holding every pixel
        unlike the top left corner's colour (the desktop's); (0, 0, 0, 0) when
        there is none."""
        plain = Image.new("RGB", self.image.size, self.pixel(0, 0))
        box = ImageChops.difference(self.image, plain).getbbox()
        if box is None:
            return 0, 0, 0, 0
        left, top, right, bottom = box
        return left, top, right - left, bottom - top

    def crop(self, left, top, width, height):
        """The rows of the rectangle, each as its bytes R, G, B."""
        return [self.data[3 * (y * self.width + left):3 * (y * self.width + left + width)]
                for y in range(top, top + height)]
